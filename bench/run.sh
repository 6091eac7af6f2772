#!/usr/bin/env bash
# Times the frame's plain line loop against cp on generated inputs and prints the ratios.
# Usage: bench/run.sh [MEGABYTES] [RUNS]   (defaults: 100 MB subtitles, 5 runs each)
set -euo pipefail
cd "$(dirname "$0")/.."
megabytes=${1:-100}
runs=${2:-5}
bin=build/bin
work=$(mktemp -d "${TMPDIR:-/tmp}/kestro-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$bin/kestro-bench-gen" subtitles "$megabytes" > "$work/subs.txt"
"$bin/kestro-bench-gen" line 20 > "$work/line.txt"

# Median wall seconds and peak memory (KiB) of a command over $runs runs.
measure() {
  local times=() peak=0 out
  for ((i = 0; i < runs; i++)); do
    rm -f "$work"/*.out
    out=$( { /usr/bin/time -f '%e %M' "$@" >/dev/null; } 2>&1 | tail -n 1 )
    times+=("${out% *}")
    (( ${out#* } > peak )) && peak=${out#* }
  done
  printf '%s %s\n' "$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")" "$peak"
}

row() {  # name input seconds peak reference-seconds
  local mb
  mb=$(du -m "$2" | cut -f1)
  awk -v n="$1" -v f="$(basename "$2")" -v s="$3" -v p="$4" -v r="$5" -v mb="$mb" 'BEGIN {
    printf "%-22s %-10s %8.3f s %9.1f MB/s %8.1f MiB  x%.2f\n", n, f, s, (s > 0 ? mb / s : 0), p / 1024, (r > 0 ? s / r : 0) }'
}

echo "command                input       median        speed        peak   ratio to cp"
for input in "$work/subs.txt" "$work/line.txt"; do
  read -r cp_s cp_m < <(measure cp "$input" "$work/copy.out")
  read -r fr_s fr_m < <(measure "$bin/kestro-bench-frame" "$input" "$work/frame.out")
  row "cp" "$input" "$cp_s" "$cp_m" "$cp_s"
  row "frame line loop" "$input" "$fr_s" "$fr_m" "$cp_s"
done
