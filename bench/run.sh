#!/usr/bin/env bash
# Times the frame's plain line loop and the subtitle commands against cp on generated inputs
# and prints the ratios.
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
# Subtitles with every paragraph joined into one long line, as set-length meets them.
"$bin/kestro-cli" to-one-line "$work/subs.txt" --out "$work/joined.txt" >/dev/null 2>&1
rm -f "$work/subs.full"

# Median wall seconds and peak memory (KiB) of a command over $runs runs.
measure() {
  local times=() peak=0 begin finish memory
  for ((i = 0; i < runs; i++)); do
    rm -f "$work"/*.out "$work"/*.fix "$work"/*.full "$work"/*.log "$work"/*.corr "$work"/*.len
    begin=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$work/memory" "$@" >/dev/null
    finish=$(date +%s%N)
    times+=("$(( finish - begin ))")
    memory=$(tail -n 1 "$work/memory")
    (( memory > peak )) && peak=$memory
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  printf '%s %s\n' "$(awk -v ns="$median" 'BEGIN { printf "%.4f", ns / 1e9 }')" "$peak"
}

row() {  # name input seconds peak reference-seconds
  local mb
  mb=$(du -m "$2" | cut -f1)
  awk -v n="$1" -v f="$(basename "$2")" -v s="$3" -v p="$4" -v r="$5" -v mb="$mb" 'BEGIN {
    printf "%-18s %-10s %8.4f s %9.1f MB/s %8.1f MiB  x%.2f\n", n, f, s, (s > 0 ? mb / s : 0), p / 1024, (r > 0 ? s / r : 0) }'
}

echo "command            input        median        speed        peak   ratio to cp"
for input in "$work/subs.txt" "$work/line.txt"; do
  read -r cp_s cp_m < <(measure cp "$input" "$work/copy.out")
  read -r cat_s cat_m < <(measure sh -c 'cat "$1" > "$2"' sh "$input" "$work/cat.out")
  read -r fr_s fr_m < <(measure "$bin/kestro-bench-frame" "$input" "$work/frame.out")
  row "cp" "$input" "$cp_s" "$cp_m" "$cp_s"
  row "cat" "$input" "$cat_s" "$cat_m" "$cp_s"
  row "frame line loop" "$input" "$fr_s" "$fr_m" "$cp_s"
  for command in fix-delimiters to-one-line correct; do
    read -r op_s op_m < <(measure "$bin/kestro-cli" "$command" "$input" --out "$work/op.out")
    row "$command" "$input" "$op_s" "$op_m" "$cp_s"
  done
  read -r op_s op_m < <(measure "$bin/kestro-cli" test-length "$input")
  row "test-length" "$input" "$op_s" "$op_m" "$cat_s"
  echo "  (test-length: ratio to cat)"
done

# The pixel check measures every line through Qt: its throughput, and that it stays linear.
echo
for megabytes_pixel in 5 10; do
  "$bin/kestro-bench-gen" subtitles "$megabytes_pixel" > "$work/pixel$megabytes_pixel.txt"
  read -r px_s px_m < <(measure "$bin/kestro-cli" test-length "$work/pixel$megabytes_pixel.txt" \
    --set CheckPixelTextWidthMax=1 --set PixelTextWidthMax=195)
  row "test-length pixels" "$work/pixel$megabytes_pixel.txt" "$px_s" "$px_m" "$px_s"
done

# Cutting at 42 characters: the plain cut against fold -s, and the equal cut.
echo
echo "command            input        median        speed        peak   ratio to fold -s"
for input in "$work/line.txt" "$work/joined.txt"; do
  read -r fold_s fold_m < <(measure sh -c 'fold -s -w 42 "$1" > "$2"' sh "$input" "$work/fold.out")
  row "fold -s -w 42" "$input" "$fold_s" "$fold_m" "$fold_s"
  cut=(--set SubLineLength=42 --set SubLineCount=2)
  equal=(--set LineCutEqual=1 --set LineReCut=1)
  read -r s m < <(measure "$bin/kestro-cli" set-length "$input" --out "$work/op.out" "${cut[@]}")
  row "set-length plain" "$input" "$s" "$m" "$fold_s"
  read -r s m < <(measure "$bin/kestro-cli" set-length "$input" --out "$work/op.out" "${cut[@]}" "${equal[@]}")
  row "set-length equal" "$input" "$s" "$m" "$fold_s"
  read -r s m < <(measure "$bin/kestro-cli" set-length "$input" --out "$work/op.out" "${cut[@]}" "${equal[@]}" --set FromTextEnd=1)
  row "set-length eq/end" "$input" "$s" "$m" "$fold_s"
done
