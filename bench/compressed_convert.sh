#!/usr/bin/env bash
# Times `nelvo convert` on a compressed 160-column source against the
# decompressor alone on the same file (`gzip -dc`, `bzip2 -dc`, `xz -dc`,
# `zstd -dc` into /dev/null), each pair run in turn in the same run, and prints
# each format's ratio (target: at most 1.3) with the median over the runs, on the
# clock and on the processors (on a loaded machine the clock measures the queue).
#   bench/compressed_convert.sh [-n RUNS] [-l LINES] [-f FORMATS] [-c CPUS] BUILD_DIR
# RUNS defaults to 5, LINES to 1000000, FORMATS to "gz bz2 xz zst". With -c, each
# pair is timed again pinned to CPUS (`taskset -c CPUS`: -c 0 measures one core),
# on the same compressed file.
set -euo pipefail
runs=5
lines=1000000
formats="gz bz2 xz zst"
cpus=""
while getopts n:l:f:c: option; do
  case "$option" in
    n) runs="$OPTARG" ;;
    l) lines="$OPTARG" ;;
    f) formats="$OPTARG" ;;
    c) cpus="$OPTARG" ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
build="${1:?usage: bench/compressed_convert.sh [-n RUNS] [-l LINES] [-f FORMATS] [-c CPUS] BUILD_DIR}"
nelvo="$build/src/cli/nelvo"
generate="$build/tools/nelvo-generate"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$generate" --lines "$lines" --seed 1 --form 160 --out "$work/lines.par"
echo "source: $lines lines, $(stat -c %s "$work/lines.par") bytes; $(uptime | sed 's/.*load/load/')"

decompressor() {
  case "$1" in
    gz) echo "gzip -dc" ;;
    bz2) echo "bzip2 -dc" ;;
    xz) echo "xz -dc" ;;
    zst) echo "zstd -qdc" ;;
  esac
}
compressor() {
  case "$1" in
    gz) echo "gzip -c" ;;
    bz2) echo "bzip2 -c" ;;
    xz) echo "xz -c -T1" ;;
    zst) echo "zstd -qc" ;;
  esac
}

# "WALL CPU": the seconds a command takes on the clock and on the processors
# (user and system time, its threads included), its output discarded; pinned
# to the CPUs in $pin when it is set.
pin=()
measure() {
  local TIMEFORMAT='%R %U %S'
  { time "${pin[@]}" "$@" >/dev/null; } 2>&1 | awk '{ printf "%.3f %.3f", $1, $2 + $3 }'
}

median() {
  printf '%s\n' "$@" | sort -n | awk '{ r[NR] = $1 } END { print r[int((NR + 1) / 2)] }'
}

for format in $formats; do
  source="$work/lines.par.$format"
  $(compressor "$format") "$work/lines.par" >"$source"
  read -r -a decompress <<<"$(decompressor "$format")"
  for pinning in "" ${cpus:+"$cpus"}; do
    pin=()
    label="unpinned"
    if [[ -n "$pinning" ]]; then
      pin=(taskset -c "$pinning")
      label="taskset -c $pinning"
    fi
    ratios=()
    cpuRatios=()
    for ((run = 1; run <= runs; run++)); do
      read -r alone aloneCpu <<<"$(measure "${decompress[@]}" "$source")"
      read -r convert convertCpu <<<"$(measure "$nelvo" convert "$source" "$work/lines.reduced")"
      ratio=$(awk -v c="$convert" -v a="$alone" 'BEGIN { printf "%.3f", c / a }')
      cpuRatio=$(awk -v c="$convertCpu" -v a="$aloneCpu" 'BEGIN { printf "%.3f", c / a }')
      ratios+=("$ratio")
      cpuRatios+=("$cpuRatio")
      printf '%-4s %s run %d: convert %6.3f s (cpu %6.3f), %s alone %6.3f s (cpu %6.3f), ratio %5.3f (cpu %5.3f)\n' \
        "$format" "$label" "$run" "$convert" "$convertCpu" "${decompress[0]}" "$alone" "$aloneCpu" \
        "$ratio" "$cpuRatio"
    done
    printf '%-4s %s: convert / %s = median %s (cpu %s) over %d runs (target <= 1.3)\n' \
      "$format" "$label" "${decompress[0]}" "$(median "${ratios[@]}")" \
      "$(median "${cpuRatios[@]}")" "$runs"
  done
  rm -f "$source"
done
echo "load after: $(uptime | sed 's/.*load/load/')"
