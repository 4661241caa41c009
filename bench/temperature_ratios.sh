#!/usr/bin/env bash
# The speed of intensities at another temperature, each target one ratio of
# the same command at 1500 K and at 296 K measured in the same run:
#   the plot of every line of 10 million records (target <= 1.1),
#   the same of 46 million records (target <= 1.1; about 2.1 GB of disk),
#   `nelvo lines` of 10 million records (target <= 1.2).
# Each pair runs RUNS times, the two one after the other each time, and ends
# with the median (bench/ratios.sh -n); the load is printed before and after.
# With -c, the pairs run again pinned to CPUS (`taskset -c CPUS`: -c 0 measures
# one core).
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

measure() {
  local pin=("$@")
  echo "== load: $(uptime | sed 's/.*load average: //')"
  for lines in 10000000 46000000; do
    echo "-- plot of $lines lines"
    NELVO_PLOT_LINES="$lines" "${pin[@]}" "$root/bench/ratios.sh" -n "$runs" \
      "$build/bench/plot_bench" BM_PlotAllLinesAt1500K:BM_PlotAllLines | tail -1
  done
  echo "-- nelvo lines of 10000000 lines"
  "${pin[@]}" "$root/bench/ratios.sh" -n "$runs" "$build/bench/csv_bench" \
    BM_LinesCsvAt1500K:BM_LinesCsv BM_LinesCsvAllFieldsAt1500K:BM_LinesCsvAllFields | tail -2
  echo "== load: $(uptime | sed 's/.*load average: //')"
}

measure env
if [ -n "$cpus" ]; then
  echo "== pinned to processors $cpus"
  measure taskset -c "$cpus"
fi
