#!/usr/bin/env bash
# The speed of intensities at another temperature, each target one ratio of
# the same command at 1500 K and at 296 K, the two timed in turns within one
# benchmark (bench/taking_turns.h: a shared machine's drift in speed then falls
# on both alike):
#   the plot of every line of 10 million records (target <= 1.1),
#   the same of 46 million records (target <= 1.1; about 2.1 GB of disk),
#   `nelvo lines` of 10 million records (target <= 1.2), also --quantity all.
# Each benchmark runs RUNS times and ends with the median of its ratios; the
# load is printed before and after. With -c, the runs are made again pinned to
# CPUS (`taskset -c CPUS`: -c 0 measures one core).
#   bench/temperature_ratios.sh [-n RUNS] [-c CPUS] [BUILD_DIR]
set -euo pipefail
runs=5
cpus=""
while getopts n:c: option; do
  case "$option" in
    n) runs="$OPTARG" ;;
    c) cpus="$OPTARG" ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
export QT_QPA_PLATFORM=offscreen

# The ratio counter of one benchmark run RUNS times, then their median.
ratios() {
  local binary="$1" name="$2"
  shift 2
  local values=()
  for ((run = 1; run <= runs; run++)); do
    values+=("$("$@" "$binary" --benchmark_color=false --benchmark_filter="^$name(/|\$)" 2>/dev/null |
      sed -n 's/.*ratio=\([0-9.]*\).*/\1/p')")
  done
  printf '%s\n' "${values[@]}" | sort -n | awk -v name="$name" '
    { v[NR] = $1; line = line sprintf(" %.3f", $1) }
    END { printf "%s:%s  median %.3f\n", name, line, v[int((NR + 1) / 2)] }'
}

measure() {
  echo "== load: $(uptime | sed 's/.*load average: //')"
  for lines in 10000000 46000000; do
    echo "-- plot of $lines lines"
    NELVO_PLOT_LINES="$lines" ratios "$build/bench/plot_bench" BM_PlotAt1500KOverPlotAt296K "$@"
  done
  echo "-- nelvo lines of 10000000 lines"
  ratios "$build/bench/csv_bench" BM_LinesCsvAt1500KOverAt296K "$@"
  ratios "$build/bench/csv_bench" BM_LinesCsvAllFieldsAt1500KOverAt296K "$@"
  echo "== load: $(uptime | sed 's/.*load average: //')"
}

measure env
if [ -n "$cpus" ]; then
  echo "== pinned to processors $cpus"
  measure taskset -c "$cpus"
fi
