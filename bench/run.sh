#!/usr/bin/env bash
# Times every kestro-cli command beside the standard tool a user would use for the same job,
# on generated inputs, and prints one table; then how the cost grows with the input, and
# directory runs over 10 000 small files.
# Usage: bench/run.sh [RUNS]   (default 3 runs of each command; the median counts)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
bin=${KESTRO_BIN:-build/bin}  # another build to compare: KESTRO_BIN=/path/to/bin
cli=$bin/kestro-cli
work=$(mktemp -d "${TMPDIR:-/tmp}/kestro-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "Generating inputs in $work ..."
"$bin/kestro-bench-gen" subtitles 100 > "$work/subs.txt"
tr -d '\r' < "$work/subs.txt" > "$work/unix.txt"
iconv -f CP1251 -t UTF-8 < "$work/subs.txt" > "$work/utf8.txt"
"$bin/kestro-bench-gen" line 20 > "$work/line.txt"
"$cli" to-one-line "$work/subs.txt" --out "$work/joined.txt" >/dev/null 2>&1 || true
rm -f "$work"/*.full

# Median wall seconds and peak memory (KiB) of a command over $runs runs; every run starts
# with no output or log of an earlier one.
measure() {
  local times=() peak=0 begin finish memory median
  for ((i = 0; i < runs; i++)); do
    rm -f "$work"/*.out "$work"/peer.out "$work"/*.fix "$work"/*.full "$work"/*.log \
      "$work"/*.corr "$work"/*.len
    begin=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$work/memory" "$@" >/dev/null 2>&1 || true
    finish=$(date +%s%N)
    times+=("$(( finish - begin ))")
    memory=$(tail -n 1 "$work/memory")
    (( memory > peak )) && peak=$memory
  done
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  printf '%s %s\n' "$(awk -v ns="$median" 'BEGIN { printf "%.4f", ns / 1e9 }')" "$peak"
}

read -r cp_s _ < <(measure cp "$work/subs.txt" "$work/copy.out")

header() {
  printf '\n%-22s %-11s %9s %9s %9s  %-16s %9s %8s %7s\n' command input "median s" "MB/s" \
    "peak MiB" peer "peer s" "x peer" "x cp"
}

# row NAME INPUT PEER-NAME [PEER-COMMAND...] -- COMMAND...
row() {
  local name=$1 input=$2 peer=$3
  shift 3
  local peer_command=()
  while [[ $1 != -- ]]; do peer_command+=("$1"); shift; done
  shift
  local own_s own_m peer_s=0 peer_m
  read -r own_s own_m < <(measure "$@")
  if [[ ${#peer_command[@]} -gt 0 ]]; then read -r peer_s peer_m < <(measure "${peer_command[@]}"); fi
  local mb
  mb=$(du -m "$input" | cut -f1)
  awk -v n="$name" -v f="$(basename "$input")" -v s="$own_s" -v m="$own_m" -v p="$peer" \
    -v ps="$peer_s" -v c="$cp_s" -v mb="$mb" 'BEGIN {
    printf "%-22s %-11s %9.3f %9.1f %9.1f  %-16s %9.3f %8s %7.2f\n", n, f, s, (s > 0 ? mb / s : 0),
      m / 1024, p, ps, (ps > 0 ? sprintf("%.2f", s / ps) : "-"), s / c }'
}

subs=$work/subs.txt
header
row cp "$subs" - -- cp "$subs" "$work/copy.out"
row cat "$subs" - -- sh -c 'cat "$1" > "$2"' sh "$subs" "$work/copy.out"
row "frame line loop" "$subs" cp cp "$subs" "$work/peer.out" -- "$bin/kestro-bench-frame" "$subs" "$work/frame.out"
row fix-delimiters "$subs" "sed" sh -c 'sed "s/ *\([,!?)]\)/\1/g" "$1" > "$2"' sh "$subs" "$work/peer.out" \
  -- "$cli" fix-delimiters "$subs" --out "$work/op.out"
row to-one-line "$subs" "awk" sh -c 'awk "BEGIN{RS=\"\r\n\r\n\"} {gsub(/\r\n/,\" \"); print}" "$1" > "$2"' sh "$subs" "$work/peer.out" \
  -- "$cli" to-one-line "$subs" --out "$work/op.out"
row correct "$subs" "sed" sh -c 'sed "s/  */ /g" "$1" > "$2"' sh "$subs" "$work/peer.out" \
  -- "$cli" correct "$subs" --out "$work/op.out"
row test-length "$subs" "awk" sh -c 'awk "length(\$0) > 56 { n++ } END { print n }" "$1" > "$2"' sh "$subs" "$work/peer.out" \
  -- "$cli" test-length "$subs"
row "set-length" "$work/joined.txt" "fold -s -w 42" sh -c 'fold -s -w 42 "$1" > "$2"' sh "$work/joined.txt" "$work/peer.out" \
  -- "$cli" set-length "$work/joined.txt" --out "$work/op.out" --set SubLineLength=42

koi_from=$(printf '\\%o' $(seq 192 255))
koi_to=$(printf '\\%o' 225 226 247 231 228 229 246 250 233 234 235 236 237 238 239 240 242 243 \
  244 245 230 232 227 254 251 253 255 249 248 252 224 241 193 194 215 199 196 197 214 218 201 \
  202 203 204 205 206 207 208 210 211 212 213 198 200 195 222 219 221 223 217 216 220 192 209)
row "convert ->utf8" "$subs" "iconv" iconv -f CP1251 -t UTF-8 -o "$work/peer.out" "$subs" \
  -- "$cli" convert --from win1251 --to utf8 "$subs" --out "$work/op.out"
row "convert utf8->" "$work/utf8.txt" "iconv" iconv -f UTF-8 -t CP1251 -o "$work/peer.out" "$work/utf8.txt" \
  -- "$cli" convert --from utf8 --to win1251 "$work/utf8.txt" --out "$work/op.out"
row "convert ->koi8-r" "$subs" "iconv" iconv -f CP1251 -t KOI8-R -o "$work/peer.out" "$subs" \
  -- "$cli" convert --from win1251 --to koi8-r "$subs" --out "$work/op.out"
row "convert ->koi8-r" "$subs" "tr (64 letters)" sh -c 'tr "$1" "$2" < "$3" > "$4"' sh "$koi_from" "$koi_to" "$subs" "$work/peer.out" \
  -- "$cli" convert --from win1251 --to koi8-r "$subs" --out "$work/op.out"
row "convert ->cp866" "$subs" "iconv" iconv -f CP1251 -t CP866 -o "$work/peer.out" "$subs" \
  -- "$cli" convert --from win1251 --to cp866 "$subs" --out "$work/op.out"
row unix-to-dos "$work/unix.txt" "unix2dos" unix2dos -q -n "$work/unix.txt" "$work/peer.out" \
  -- "$cli" unix-to-dos "$work/unix.txt" --out "$work/op.out"

line=$work/line.txt
cut=(--set SubLineLength=42 --set SubLineCount=2)
equal=(--set LineCutEqual=1 --set LineReCut=1)
fold_line=(sh -c 'fold -s -w 42 "$1" > "$2"' sh "$line" "$work/peer.out")
row "set-length plain" "$line" "fold -s -w 42" "${fold_line[@]}" -- "$cli" set-length "$line" --out "$work/op.out" "${cut[@]}"
row "set-length equal" "$line" "fold -s -w 42" "${fold_line[@]}" -- "$cli" set-length "$line" --out "$work/op.out" "${cut[@]}" "${equal[@]}"
row "set-length equal end" "$line" "fold -s -w 42" "${fold_line[@]}" -- "$cli" set-length "$line" --out "$work/op.out" "${cut[@]}" "${equal[@]}" --set FromTextEnd=1
row "fix-delimiters" "$line" cp cp "$line" "$work/peer.out" -- "$cli" fix-delimiters "$line" --out "$work/op.out"

# How the cost grows: doubling the input must not more than double the time.
echo
echo "growth (seconds at each size; a doubling should at most double the time):"
for size in 25 50; do "$bin/kestro-bench-gen" subtitles "$size" > "$work/subs$size.txt"; done
ln -sf "$subs" "$work/subs100.txt"
for command in fix-delimiters to-one-line correct test-length set-length; do
  printf '  %-15s' "$command"
  for size in 25 50 100; do
    input=$work/subs$size.txt
    if [[ $command == test-length ]]; then
      read -r s _ < <(measure "$cli" test-length "$input")
    else
      read -r s _ < <(measure "$cli" "$command" "$input" --out "$work/op.out")
    fi
    printf '  %4d MB %7.3f s' "$size" "$s"
  done
  echo
done
for size in 5 10 20; do "$bin/kestro-bench-gen" line "$size" > "$work/line$size.txt"; done
for mode in plain equal; do
  printf '  %-15s' "cut $mode"
  for size in 5 10 20; do
    extra=()
    [[ $mode == equal ]] && extra=("${equal[@]}")
    read -r s _ < <(measure "$cli" set-length "$work/line$size.txt" --out "$work/op.out" "${cut[@]}" "${extra[@]}")
    printf '  %4d MB %7.3f s' "$size" "$s"
  done
  echo
done

# Directory runs over a folder of 10 000 small subtitle files.
echo
files=$work/folder
head -c 2000 "$subs" > "$work/one.txt"
for count in 5000 10000; do
  rm -rf "$files" && mkdir -p "$files"
  for ((i = 0; i < count; i++)); do cp "$work/one.txt" "$files/film $i.txt"; done
  sync
  begin=$(date +%s%N)
  "$cli" --dir fix-delimiters "$files/*.txt" >/dev/null 2>&1 || true
  middle=$(date +%s%N)
  "$cli" --dir all-in-one "$files/*.txt" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  awk -v n="$count" -v a="$begin" -v b="$middle" -v c="$end" 'BEGIN {
    printf "directory run, %5d files: fix-delimiters %.2f s (%.0f files/s), all-in-one %.2f s (%.0f files/s)\n",
      n, (b - a) / 1e9, n / ((b - a) / 1e9), (c - b) / 1e9, n / ((c - b) / 1e9) }'
done

# The same command from the window (offscreen) and from kestro-cli.
echo
window_times=()
for ((i = 0; i < runs; i++)); do
  rm -f "$work/subs.out" "$work/subs.full"
  window_times+=("$("$bin/kestro-bench-window" btnTextToOneLine "$subs" 2>/dev/null)")
done
window_s=$(printf '%s\n' "${window_times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
rm -f "$work/subs.out" "$work/subs.full"
read -r cli_s _ < <(measure "$cli" to-one-line "$subs")
awk -v w="$window_s" -v c="$cli_s" 'BEGIN {
  printf "to-one-line on 100 MB: window %.3f s, kestro-cli %.3f s, ratio x%.2f\n", w, c, w / c }'
