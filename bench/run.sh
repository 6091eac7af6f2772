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
    rm -f "$work"/*.out "$work"/peer.out "$work"/*.fix "$work"/*.full "$work"/*.log "$work"/*.corr "$work"/*.len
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

# Conversions side by side with iconv, tr and unix2dos.
echo
echo "command            input        median        speed        peak   ratio to peer (cp)"
subs="$work/subs.txt"
tr -d '\r' < "$subs" > "$work/unix.txt"
iconv -f CP1251 -t UTF-8 < "$subs" > "$work/utf8.txt"
koi_from=$(printf '%s' "$(printf '\\%o' $(seq 192 255))")
koi_to=$(printf '\\%o' 225 226 247 231 228 229 246 250 233 234 235 236 237 238 239 240 242 243 244 245 230 232 227 254 251 253 255 249 248 252 224 241 193 194 215 199 196 197 214 218 201 202 203 204 205 206 207 208 210 211 212 213 198 200 195 222 219 221 223 217 216 220 192 209)
conversion() {  # name input peer-name peer-command... -- kestro-arguments...
  local name=$1 input=$2 peer=$3
  shift 3
  local peer_command=()
  while [[ $1 != -- ]]; do peer_command+=("$1"); shift; done
  shift
  read -r peer_s peer_m < <(measure "${peer_command[@]}")
  read -r own_s own_m < <(measure "$bin/kestro-cli" "$@" "$input" --out "$work/conv.out")
  row "$peer" "$input" "$peer_s" "$peer_m" "$peer_s"
  row "$name" "$input" "$own_s" "$own_m" "$peer_s"
  awk -v s="$own_s" -v c="$cp_subs" 'BEGIN { printf "%-18s %46s x%.2f\n", "", "ratio to cp:", s / c }'
}
read -r cp_subs _ < <(measure cp "$subs" "$work/copy.out")
conversion "win1251->utf8" "$subs" "iconv" iconv -f CP1251 -t UTF-8 -o "$work/peer.out" "$subs" -- convert --from win1251 --to utf8
conversion "utf8->win1251" "$work/utf8.txt" "iconv" iconv -f UTF-8 -t CP1251 -o "$work/peer.out" "$work/utf8.txt" -- convert --from utf8 --to win1251
conversion "win1251->koi8-r" "$subs" "iconv" iconv -f CP1251 -t KOI8-R -o "$work/peer.out" "$subs" -- convert --from win1251 --to koi8-r
conversion "win1251->koi8-r" "$subs" "tr (64 letters)" sh -c 'tr "$1" "$2" < "$3" > "$4"' sh "$koi_from" "$koi_to" "$subs" "$work/peer.out" -- convert --from win1251 --to koi8-r
conversion "unix-to-dos" "$work/unix.txt" "unix2dos" unix2dos -q -n "$work/unix.txt" "$work/peer.out" -- unix-to-dos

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

# Directory runs: 10 000 small subtitle files, one command and All in One over the folder.
echo
files=$work/folder
mkdir -p "$files"
"$bin/kestro-bench-gen" subtitles 1 > "$work/small.txt"
head -c 2000 "$work/small.txt" > "$work/one.txt"
for count in 5000 10000; do
  rm -rf "$files" && mkdir -p "$files"
  for ((i = 0; i < count; i++)); do cp "$work/one.txt" "$files/film $i.txt"; done
  begin=$(date +%s%N)
  "$bin/kestro-cli" --dir correct "$files/*.txt" >/dev/null 2>&1
  middle=$(date +%s%N)
  "$bin/kestro-cli" --dir all-in-one "$files/*.txt" >/dev/null 2>&1
  end=$(date +%s%N)
  awk -v n="$count" -v a="$begin" -v b="$middle" -v c="$end" 'BEGIN {
    printf "directory run, %5d files: correct %.2f s (%.0f files/s), all-in-one %.2f s (%.0f files/s)\n",
      n, (b - a) / 1e9, n / ((b - a) / 1e9), (c - b) / 1e9, n / ((c - b) / 1e9) }'
done

# The same command from the window (offscreen) and from kestro-cli.
echo
for ((i = 0; i < runs; i++)); do
  rm -f "$work/subs.out" "$work/subs.full"
  "$bin/kestro-bench-window" btnTextToOneLine "$work/subs.txt" 2>/dev/null
done | sort -n | sed -n "$(( (runs + 1) / 2 ))p" | {
  read -r window_s
  rm -f "$work/subs.out" "$work/subs.full"
  read -r cli_s _ < <(measure "$bin/kestro-cli" to-one-line "$work/subs.txt")
  awk -v w="$window_s" -v c="$cli_s" 'BEGIN {
    printf "to-one-line on 100 MB: window %.3f s, kestro-cli %.3f s, ratio x%.2f\n", w, c, w / c }'
}
