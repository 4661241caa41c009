#!/usr/bin/env bash
# Runs a Google Benchmark binary and prints each benchmark's real time with its
# counters, then the ratio of each "MEASURED:BASELINE" pair given after the binary.
#   bench/ratios.sh build/bench/core_bench BM_ScanAllIntensities:BM_PlainReadReduced
# With -n N first, runs the pairs' benchmarks N times, each time the measured one
# next to its baseline, and ends with each pair's ratios and their median: on a
# shared machine the baseline itself moves from minute to minute.
#   bench/ratios.sh -n 5 build/bench/csv_bench BM_LinesCsv:BM_PlainReadReduced
set -euo pipefail
runs=1
if [[ "${1:-}" == -n ]]; then runs="$2"; shift 2; fi
binary="$1"; shift
out="$(mktemp)"
ratios="$(mktemp)"
trap 'rm -f "$out" "$ratios"' EXIT
filter=()
if ((runs > 1)); then
  names="$(printf '%s\n' "$@" | tr ':' '\n' | sort -u | paste -sd '|')"
  filter=(--benchmark_filter="^($names)(/|\$)")
fi
for ((run = 1; run <= runs; run++)); do
  ((runs > 1)) && echo "-- run $run of $runs"
  "$binary" --benchmark_color=false "${filter[@]}" 2>/dev/null | grep -E '^BM_' >"$out"
  # A row: NAME/options  REAL unit  CPU unit  ITERATIONS  [counter=value ...]
  awk '{ name = $1; sub(/\/.*/, "", name); line = sprintf("%-28s %10s %s", name, $2, $3)
         for (i = 7; i <= NF; i++) line = line "  " $i
         print line }' "$out"
  for pair in "$@"; do
    measured="${pair%%:*}"; baseline="${pair##*:}"
    awk -v m="$measured" -v b="$baseline" '
      { name = $1; sub(/\/.*/, "", name); t[name] = $2 }
      END { if (t[b] > 0) printf "%s / %s = %.2f\n", m, b, t[m] / t[b] }' "$out" | tee -a "$ratios"
  done
done
if ((runs > 1)); then
  echo "-- ratios over $runs runs"
  sort -k1,1 -k5n "$ratios" | awk '
    { key = $1 " / " $3; v[key] = v[key] " " $5; n[key]++; r[key, n[key]] = $5 }
    END { for (k in v) printf "%s:%s  median %s\n", k, v[k], r[k, int((n[k] + 1) / 2)] }'
fi
