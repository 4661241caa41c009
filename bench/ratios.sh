#!/usr/bin/env bash
# Runs a Google Benchmark binary and prints each benchmark's real time with its
# counters, then the ratio of each "MEASURED:BASELINE" pair given after the binary.
#   bench/ratios.sh build/bench/core_bench BM_ScanAllIntensities:BM_PlainReadReduced
set -euo pipefail
binary="$1"; shift
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
"$binary" --benchmark_color=false 2>/dev/null | grep -E '^BM_' >"$out"
# A row: NAME/options  REAL unit  CPU unit  ITERATIONS  [counter=value ...]
awk '{ name = $1; sub(/\/.*/, "", name); line = sprintf("%-28s %10s %s", name, $2, $3)
       for (i = 7; i <= NF; i++) line = line "  " $i
       print line }' "$out"
for pair in "$@"; do
  measured="${pair%%:*}"; baseline="${pair##*:}"
  awk -v m="$measured" -v b="$baseline" '
    { name = $1; sub(/\/.*/, "", name); t[name] = $2 }
    END { if (t[b] > 0) printf "%s / %s = %.2f\n", m, b, t[m] / t[b] }' "$out"
done
