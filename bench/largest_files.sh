#!/usr/bin/env bash
# The largest line lists the format holds: 46 million records (just below 2^31
# bytes) and 50 million (above). For each: the range as the window shows it, the
# plot of every line next to a plain block read of the file, and the peak memory
# per plotted line; then one chart repaint after a scroll step at 1, 10 and 46
# million sticks. Needs about 5 GB of disk in NELVO_BENCH_DATA and 3 GB of memory.
#   bench/largest_files.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
export NELVO_BENCH_DATA="${NELVO_BENCH_DATA:-$build/bench-data}"
export QT_QPA_PLATFORM=offscreen
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNELVO_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target nelvo nelvo-generate plot_bench chart_repaint_bench

for lines in 46000000 50000000; do
  file="$NELVO_BENCH_DATA/reduced-$lines.txt"
  if [ ! -f "$file" ]; then
    mkdir -p "$NELVO_BENCH_DATA"
    "$build/tools/nelvo-generate" --lines "$lines" --seed 7 --out "$file.part"
    mv "$file.part" "$file"
  fi
  echo "== $lines records, $(stat -c %s "$file") bytes"
  echo -n "range: "; "$build/src/cli/nelvo" range "$file"
  NELVO_PLOT_LINES="$lines" "$root/bench/ratios.sh" "$build/bench/plot_bench" \
    BM_PlotAllLines:BM_PlainRead
done
echo "== one repaint after a scroll step (696 x 441)"
"$build/bench/chart_repaint_bench" 2>/dev/null | grep -E 'BM_'
