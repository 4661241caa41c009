#!/usr/bin/env bash
# Runs a benchmark binary and prints each benchmark's real time and its ratio to
# the baseline named in the pairs "MEASURED:BASELINE" given after the binary.
#   bench/ratios.sh build/bench/core_bench BM_ScanAllIntensities:BM_PlainReadReduced
set -euo pipefail
binary="$1"; shift
csv="$(mktemp)"
trap 'rm -f "$csv"' EXIT
"$binary" --benchmark_format=csv 2>/dev/null | grep -E '^"?BM_' >"$csv"
awk -F, '{ gsub(/"/, "", $1); printf "%-28s %10.1f %s\n", $1, $3, $5 }' "$csv"
for pair in "$@"; do
  measured="${pair%%:*}"; baseline="${pair##*:}"
  awk -F, -v m="$measured" -v b="$baseline" '
    { gsub(/"/, "", $1); t[$1] = $3 }
    END { if (t[b] > 0) printf "%s / %s = %.2f\n", m, b, t[m] / t[b] }' "$csv"
done
