#!/usr/bin/env bash
# shellcheck disable=SC2016  # the peers' sh -c scripts expand their own arguments
# Times every kestro-cli command beside the standard tool a user would use for the same job,
# on generated inputs, and prints one table; then how the cost grows with the input,
# directory runs over 10 000 small files, and the window against kestro-cli.
#
# Usage: bench/run.sh [RUNS]   (default 3 runs of each command, or $RUNS; the median counts)
# Environment:
#   KESTRO_BIN=DIR      the build whose kestro-cli (and bench helpers) are timed; default build/bin
#   KESTRO_GEN=FILE     the input generator; default DIR/kestro-bench-gen. Point it at one build's
#                       generator to time two builds on the same bytes.
#   KESTRO_PREP_CLI=FILE  the kestro-cli that joins the subtitles into set-length's input;
#                       default the kestro-cli beside KESTRO_GEN (same inputs for both builds)
#   BENCH_ONLY=LIST     the parts to run, comma-separated: table,growth,folder,window (default all)
#   BENCH_TIMEOUT=SECONDS  stop a run that takes longer (default 600; 0 for no limit)
#
# Every run of a command is paired with a run of cp on the same input just before it; "x cp"
# is the median over the pairs of command time / cp time, so a machine that is busy for a
# while slows both halves of a pair and the ratio stays put. Peak memory is the command's own
# maximum resident set (GNU time's %M on the command itself, no shell in between).
set -euo pipefail

absolute() { realpath -m -- "$1"; }
bin=$(absolute "${KESTRO_BIN:-$(dirname "$0")/../build/bin}")
gen=$(absolute "${KESTRO_GEN:-$bin/kestro-bench-gen}")
prep_cli=$(absolute "${KESTRO_PREP_CLI:-$(dirname "$gen")/kestro-cli}")
cd "$(dirname "$0")/.."
runs=${1:-${RUNS:-3}}
only=,${BENCH_ONLY:-table,growth,folder,window},
limit=${BENCH_TIMEOUT:-600}
cli=$bin/kestro-cli

for tool in "$cli" "$gen" /usr/bin/time; do
  [[ -x $tool ]] || { echo "bench: $tool is missing (build first, or install GNU time)" >&2; exit 1; }
done
[[ -x $prep_cli ]] || prep_cli=$cli
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "bench: RUNS must be a positive number" >&2; exit 2; }
part() { [[ $only == *",$1,"* ]]; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kestro-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
in=$work/in   # the inputs, never written by a command
r=$work/run   # emptied before every run; the input of the run is linked or copied here
mkdir "$in"
# An empty settings file: every build starts from its defaults, whatever KestroSet.ini lies
# beside it.
: > "$work/defaults.ini"
kc=("$cli" --settings "$work/defaults.ini")

echo "kestro-cli: $cli"
echo "inputs:     $gen (set-length's joined input: $prep_cli)"
echo "runs:       $runs per command, each stopped after $limit s; $(nproc) cores;" \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Generating inputs in $work ..."
subs=$in/subs.txt
if part table || part window || part folder || part growth; then
  "$gen" subtitles 100 > "$subs"
fi
if part table; then
  tr -d '\r' < "$subs" > "$in/unix.txt"
  iconv -f CP1251 -t UTF-8 < "$subs" > "$in/utf8.txt"
  "$gen" line 20 > "$in/line20.txt"
  "$gen" line 80 > "$in/line80.txt"
  mkdir "$r" && ln "$subs" "$r/"
  "$prep_cli" --settings "$work/defaults.ini" to-one-line "$r/subs.txt" --out "$in/joined.txt" \
    >/dev/null 2>&1 || true
  [[ -s $in/joined.txt ]] || { echo "bench: could not join $subs with $prep_cli" >&2; exit 1; }
  rm -rf "$r"
  # Real Russian words for the spelling rows (random letters would all be unknown): the
  # project's own samples, typed without ё as subtitles often are, over and over in 25 MB of
  # Windows-1251 subtitles, with two letters swapped in about one word in a thousand.
  cat tests/data/spelling/*.txt | tr -d '\r' | sed 's/ё/е/g; s/Ё/Е/g' | iconv -f UTF-8 -t CP1251 |
    LC_ALL=C awk -v bytes=$((25 << 20)) '
      NF { lines[n++] = $0 }
      END {
        srand(1)
        for (cue = 1; size < bytes; cue++) {
          text = ""
          for (k = 0; k < 2; k++) {
            split(lines[int(rand() * n)], words, " ")
            line = ""
            for (w = 1; w in words; w++) {
              word = words[w]
              if (length(word) > 3 && rand() < 0.001) {
                i = 1 + int(rand() * (length(word) - 1))
                word = substr(word, 1, i - 1) substr(word, i + 1, 1) substr(word, i, 1) substr(word, i + 2)
              }
              line = line (w > 1 ? " " : "") word
            }
            text = text line "\r\n"
          }
          block = cue "\r\n" text "\r\n"
          printf "%s", block
          size += length(block)
        }
      }' > "$in/prose.txt"
fi

# Runs COMMAND once in an empty $r holding INPUT (hard-linked, or copied when FRESH is 1,
# for commands that replace their input); the preparation is not timed. Sets took
# (nanoseconds), status (124 when stopped by the time limit) and kib (peak memory).
run_once() {
  local fresh=$1 input=$2
  shift 2
  rm -rf "$r" && mkdir "$r"
  if [[ $fresh == 1 ]]; then cp "$input" "$r/"; else ln "$input" "$r/"; fi
  rm -f "$work/memory"
  local begin finish
  begin=$(date +%s%N)
  # timeout stands outside time, so %M is the command's alone; on a timeout it stops both.
  if timeout -k 5 "$limit" /usr/bin/time -f '%M' -o "$work/memory" "$@" >/dev/null 2>"$work/stderr"
  then status=0; else status=$?; fi
  finish=$(date +%s%N)
  took=$((finish - begin))
  kib=$(tail -n 1 "$work/memory" 2>/dev/null || echo 0)
  [[ $kib =~ ^[0-9]+$ ]] || kib=0
}

# Why the last run failed, in a few words.
failure() {
  if [[ $status == 124 ]]; then
    echo "stopped after $limit s"
  else
    echo "exit $status: $(grep -v '^Command exited' "$work/stderr" | head -n 1 | cut -c1-60)"
  fi
}

# The median of the numbers on stdin.
median() {
  sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Sets longest to the length in bytes of the longest line of a file (its CR LF not counted);
# each file is read once.
declare -A longest_of=()
find_longest() {
  if [[ -z ${longest_of[$1]:-} ]]; then
    longest_of[$1]=$(LC_ALL=C awk '{ n = length($0); if (sub(/\r$/, "")) n--; if (n > m) m = n }
      END { print m + 0 }' "$1")
  fi
  longest=${longest_of[$1]}
}

header() {
  printf '\n%-21s %-11s %8s %8s %8s %7s  %-15s %8s %7s %7s  %s\n' command input "median s" \
    "MiB/s" "peak MiB" "x line" peer "peer s" "x peer" "x cp" note
}

# row [--fresh] NAME INPUT PEER-NAME [PEER-COMMAND...] -- COMMAND...
# The commands name the input as it lies in the run folder: "$r/$(basename INPUT)".
row() {
  local fresh=0
  if [[ $1 == --fresh ]]; then fresh=1; shift; fi
  local name=$1 input=$2 peer=$3
  shift 3
  local peer_command=()
  while [[ $1 != -- ]]; do peer_command+=("$1"); shift; done
  shift
  local copy
  copy=$r/$(basename "$input")
  local times=() ratios=() peer_times=() peak=0 note="" i cp_ns
  for ((i = 0; i < runs; i++)); do
    run_once "$fresh" "$input" cp "$copy" "$r/cp.out"
    if [[ $status != 0 ]]; then note="cp $(failure)"; break; fi
    cp_ns=$took
    run_once "$fresh" "$input" "$@"
    if [[ $status != 0 ]]; then note=$(failure); break; fi
    times+=("$took")
    ratios+=("$(awk -v a="$took" -v b="$cp_ns" 'BEGIN { printf "%.6f", a / b }')")
    if ((kib > peak)); then peak=$kib; fi
  done
  if [[ ${#peer_command[@]} -gt 0 && -z $note ]]; then
    if command -v "${peer_command[0]}" >/dev/null; then
      for ((i = 0; i < runs; i++)); do
        run_once "$fresh" "$input" "${peer_command[@]}"
        if [[ $status != 0 ]]; then note="peer $(failure)"; peer_times=(); break; fi
        peer_times+=("$took")
      done
    else
      note="no ${peer_command[0]}"
    fi
  fi
  local own_ns=nan ratio=nan peer_ns=nan
  if [[ ${#times[@]} -gt 0 ]]; then
    own_ns=$(printf '%s\n' "${times[@]}" | median)
    ratio=$(printf '%s\n' "${ratios[@]}" | median)
  fi
  if [[ ${#peer_times[@]} -gt 0 ]]; then peer_ns=$(printf '%s\n' "${peer_times[@]}" | median); fi
  find_longest "$input"
  awk -v n="$name" -v f="$(basename "$input")" -v s="$own_ns" -v m="$peak" -v p="$peer" \
    -v ps="$peer_ns" -v x="$ratio" -v bytes="$(stat -c %s "$input")" \
    -v line="$longest" -v note="$note" 'BEGIN {
    if (s == "nan") {
      printf "%-21s %-11s %8s %8s %8s %7s  %-15s %8s %7s %7s  %s\n", n, f, "-", "-", "-", "-", p,
        "-", "-", "-", note
      exit
    }
    s /= 1e9
    mib = bytes / 1048576
    xline = line >= 1048576 ? sprintf("%.2f", m * 1024 / line) : "-"
    peer_s = ps == "nan" ? "-" : sprintf("%.3f", ps / 1e9)
    xpeer = ps == "nan" ? "-" : sprintf("%.2f", s / (ps / 1e9))
    printf "%-21s %-11s %8.3f %8.1f %8.1f %7s  %-15s %8s %7s %7.2f%s\n", n, f, s, mib / s,
      m / 1024, xline, p, peer_s, xpeer, x, (note == "" ? "" : "  " note) }'
}

# rows_beside INPUT PEER-INPUT PEER-NAME: fix-delimiters, to-one-line, correct, test-length
# and all-in-one on INPUT, each beside the same command on PEER-INPUT (a path outside the run
# folder; all-in-one works on fresh copies of both, made in the timed part alike).
rows_beside() {
  local input=$1 peer=$2 name=$3 command mine copy
  mine=$r/$(basename "$input")
  copy=$r/mine.${input##*.}
  for command in fix-delimiters to-one-line correct; do
    row "$command" "$input" "$name" "${kc[@]}" "$command" "$peer" --out "$r/peer.out" \
      -- "${kc[@]}" "$command" "$mine" --out "$r/op.out"
  done
  row test-length "$input" "$name" "${kc[@]}" test-length "$peer" -- "${kc[@]}" test-length "$mine"
  row all-in-one "$input" "$name" sh -c 'cp "$1" "$2" && shift 2 && "$@" all-in-one "$0"' "$r/twin.txt" "$peer" "$r/twin.txt" "${kc[@]}" \
    -- sh -c 'cp "$1" "$2" && shift 2 && "$@" all-in-one "$0"' "$copy" "$mine" "$copy" "${kc[@]}"
}

# Median seconds of COMMAND on INPUT (linked into the run folder), for the growth lines.
seconds() {
  local input=$1 times=() i
  shift
  for ((i = 0; i < runs; i++)); do
    run_once 0 "$input" "$@"
    if [[ $status != 0 ]]; then echo nan; return; fi
    times+=("$took")
  done
  printf '%s\n' "${times[@]}" | median | awk '{ print $1 / 1e9 }'
}

if part table; then
  s=$r/subs.txt
  header
  row cp "$subs" - -- cp "$s" "$r/copy.out"
  row cat "$subs" - -- sh -c 'cat "$1" > "$2"' sh "$s" "$r/copy.out"
  if [[ -x $bin/kestro-bench-frame ]]; then
    row "frame line loop" "$subs" cp cp "$s" "$r/peer.out" -- "$bin/kestro-bench-frame" "$s" "$r/frame.out"
  fi
  row fix-delimiters "$subs" sed sh -c 'sed "s/ *\([,!?)]\)/\1/g" "$1" > "$2"' sh "$s" "$r/peer.out" \
    -- "${kc[@]}" fix-delimiters "$s" --out "$r/op.out"
  row to-one-line "$subs" awk sh -c 'awk "BEGIN{RS=\"\r\n\r\n\"} {gsub(/\r\n/,\" \"); print}" "$1" > "$2"' sh "$s" "$r/peer.out" \
    -- "${kc[@]}" to-one-line "$s" --out "$r/op.out"
  row correct "$subs" sed sh -c 'sed "s/  */ /g" "$1" > "$2"' sh "$s" "$r/peer.out" \
    -- "${kc[@]}" correct "$s" --out "$r/op.out"
  row test-length "$subs" awk sh -c 'awk "length(\$0) > 56 { n++ } END { print n }" "$1" > "$2"' sh "$s" "$r/peer.out" \
    -- "${kc[@]}" test-length "$s"
  row "test-length +pixels" "$subs" "same, check off" "${kc[@]}" test-length "$s" \
    -- "${kc[@]}" test-length "$s" --set CheckPixelTextWidthMax=1 --set PixelTextWidthMax=195
  row set-length "$in/joined.txt" "fold -s -w 42" sh -c 'fold -s -w 42 "$1" > "$2"' sh "$r/joined.txt" "$r/peer.out" \
    -- "${kc[@]}" set-length "$r/joined.txt" --out "$r/op.out" --set SubLineLength=42
  row --fresh all-in-one "$subs" - -- "${kc[@]}" all-in-one "$s"

  # The same commands on the UTF-8 twin of the input, beside the command on the Windows-1251
  # file itself: "x peer" is what decoding and encoding add (detection included in both).
  t=$in/twin
  mkdir -p "$t" && ln -f "$subs" "$t/subs.txt" && ln -f "$in/joined.txt" "$t/joined.txt"
  iconv -f CP1251 -t UTF-8 < "$in/joined.txt" > "$in/joined8.txt"
  rows_beside "$in/utf8.txt" "$t/subs.txt" "same on 1251"
  row set-length "$in/joined8.txt" "same on 1251" "${kc[@]}" set-length "$t/joined.txt" --out "$r/peer.out" --set SubLineLength=42 \
    -- "${kc[@]}" set-length "$r/joined8.txt" --out "$r/op.out" --set SubLineLength=42

  # The same commands on the input named .srt, a valid SubRip file: only the text of the
  # cues goes to the command, the numbers and times pass as they are. "x peer" is what
  # reading the format costs over the plain .txt run on the same bytes.
  ln -f "$subs" "$in/subs.srt"
  rows_beside "$in/subs.srt" "$t/subs.txt" "same as .txt"
  row set-length "$in/subs.srt" "same as .txt" "${kc[@]}" set-length "$t/subs.txt" --out "$r/peer.out" --set SubLineLength=42 \
    -- "${kc[@]}" set-length "$r/subs.srt" --out "$r/op.out" --set SubLineLength=42

  # The commands with the Russian typography rules (RussianTypography=1, "+ru") beside the
  # same command without them; the options the rules act through are on in both runs.
  ru=(--set RussianTypography=1)
  j=$r/joined.txt
  row "fix-delimiters +ru" "$subs" "same, rules off" "${kc[@]}" fix-delimiters "$s" --out "$r/peer.out" \
    -- "${kc[@]}" fix-delimiters "$s" --out "$r/op.out" "${ru[@]}"
  on=(--set LineAddSpaceAfterDelimiters=1)
  row "to-one-line +ru" "$subs" "same, rules off" "${kc[@]}" to-one-line "$s" --out "$r/peer.out" "${on[@]}" \
    -- "${kc[@]}" to-one-line "$s" --out "$r/op.out" "${on[@]}" "${ru[@]}"
  on=(--set CaseCorrection=1)
  row "correct +ru" "$subs" "same, rules off" "${kc[@]}" correct "$s" --out "$r/peer.out" "${on[@]}" \
    -- "${kc[@]}" correct "$s" --out "$r/op.out" "${on[@]}" "${ru[@]}"
  for equal in 0 1; do
    on=(--set SubLineLength=42 --set SubLineCount=2 --set LineCutEqual=$equal)
    row "set-length +ru$([[ $equal == 1 ]] && echo ' equal')" "$in/joined.txt" "same, rules off" \
      "${kc[@]}" set-length "$j" --out "$r/peer.out" "${on[@]}" \
      -- "${kc[@]}" set-length "$j" --out "$r/op.out" "${on[@]}" "${ru[@]}"
  done
  row "all-in-one +ru" "$subs" "same, rules off" sh -c 'cp "$1" "$2" && shift 2 && "$@" all-in-one "$0"' "$r/peer.txt" "$s" "$r/peer.txt" "${kc[@]}" \
    -- sh -c 'cp "$1" "$2" && shift 2 && "$@" all-in-one "$0"' "$r/mine.txt" "$s" "$r/mine.txt" "${kc[@]}" "${ru[@]}"

  # The spelling pass on real words: Spell Check beside Text correction on the same input,
  # and Text correction with the ё restored beside the same without.
  p=$r/prose.txt
  row spell "$in/prose.txt" "correct" "${kc[@]}" correct "$p" --out "$r/peer.out" \
    -- "${kc[@]}" spell "$p"
  row "correct +yo" "$in/prose.txt" "same, RestoreYo off" "${kc[@]}" correct "$p" --out "$r/peer.out" \
    -- "${kc[@]}" correct "$p" --out "$r/op.out" --set RestoreYo=1

  koi_from=$(printf '\\%o' $(seq 192 255))
  koi_to=$(printf '\\%o' 225 226 247 231 228 229 246 250 233 234 235 236 237 238 239 240 242 243 \
    244 245 230 232 227 254 251 253 255 249 248 252 224 241 193 194 215 199 196 197 214 218 201 \
    202 203 204 205 206 207 208 210 211 212 213 198 200 195 222 219 221 223 217 216 220 192 209)
  u=$r/utf8.txt
  row "convert ->utf8" "$subs" iconv iconv -f CP1251 -t UTF-8 -o "$r/peer.out" "$s" \
    -- "${kc[@]}" convert --from win1251 --to utf8 "$s" --out "$r/op.out"
  row "convert utf8->" "$in/utf8.txt" iconv iconv -f UTF-8 -t CP1251 -o "$r/peer.out" "$u" \
    -- "${kc[@]}" convert --from utf8 --to win1251 "$u" --out "$r/op.out"
  row "convert ->koi8-r" "$subs" iconv iconv -f CP1251 -t KOI8-R -o "$r/peer.out" "$s" \
    -- "${kc[@]}" convert --from win1251 --to koi8-r "$s" --out "$r/op.out"
  row "convert ->koi8-r" "$subs" "tr (64 letters)" sh -c 'tr "$1" "$2" < "$3" > "$4"' sh "$koi_from" "$koi_to" "$s" "$r/peer.out" \
    -- "${kc[@]}" convert --letters-only --from win1251 --to koi8-r "$s" --out "$r/op.out"
  row "convert ->cp866" "$subs" iconv iconv -f CP1251 -t CP866 -o "$r/peer.out" "$s" \
    -- "${kc[@]}" convert --from win1251 --to cp866 "$s" --out "$r/op.out"
  row unix-to-dos "$in/unix.txt" unix2dos unix2dos -q -n "$r/unix.txt" "$r/peer.out" \
    -- "${kc[@]}" unix-to-dos "$r/unix.txt" --out "$r/op.out"

  # Cutting one long line three ways.
  l=$r/line20.txt
  cut=(--set SubLineLength=42 --set SubLineCount=2)
  equal=(--set LineCutEqual=1 --set LineReCut=1)
  fold_line=(sh -c 'fold -s -w 42 "$1" > "$2"' sh "$l" "$r/peer.out")
  row "set-length plain" "$in/line20.txt" "fold -s -w 42" "${fold_line[@]}" \
    -- "${kc[@]}" set-length "$l" --out "$r/op.out" "${cut[@]}"
  row "set-length equal" "$in/line20.txt" "fold -s -w 42" "${fold_line[@]}" \
    -- "${kc[@]}" set-length "$l" --out "$r/op.out" "${cut[@]}" "${equal[@]}"
  row "set-length equal end" "$in/line20.txt" "fold -s -w 42" "${fold_line[@]}" \
    -- "${kc[@]}" set-length "$l" --out "$r/op.out" "${cut[@]}" "${equal[@]}" --set FromTextEnd=1

  # Memory on one 80 MB line: a streaming command needs about one line ("x line" near 1),
  # never several copies of it.
  l=$r/line80.txt
  # The peers join or measure lines without awk's record regex, which takes minutes here.
  row "to-one-line" "$in/line80.txt" "paste -s" sh -c 'paste -s -d " " "$1" > "$2"' sh "$l" "$r/peer.out" \
    -- "${kc[@]}" to-one-line "$l" --out "$r/op.out"
  row fix-delimiters "$in/line80.txt" sed sh -c 'sed "s/ *\([,!?)]\)/\1/g" "$1" > "$2"' sh "$l" "$r/peer.out" \
    -- "${kc[@]}" fix-delimiters "$l" --out "$r/op.out"
  row correct "$in/line80.txt" sed sh -c 'sed "s/  */ /g" "$1" > "$2"' sh "$l" "$r/peer.out" \
    -- "${kc[@]}" correct "$l" --out "$r/op.out"
  row test-length "$in/line80.txt" "wc -L" sh -c 'wc -L "$1" > "$2"' sh "$l" "$r/peer.out" \
    -- "${kc[@]}" test-length "$l"
  row set-length "$in/line80.txt" "fold -s -w 42" sh -c 'fold -s -w 42 "$1" > "$2"' sh "$l" "$r/peer.out" \
    -- "${kc[@]}" set-length "$l" --out "$r/op.out"

  find_longest "$in/line80.txt"
  cat <<EOF

median s: median wall time of $runs runs. MiB/s: input size / median s. peak MiB: the command's
largest resident set over the runs. x line: peak memory / the input's longest line (shown when
that line is 1 MiB or more; line80.txt is one line of $longest bytes).
x peer: median s / the peer's median s. x cp: median over the runs of (command time / time of
a cp of the same input run just before it). all-in-one replaces its input, so each of its runs
and each paired cp works on a fresh copy, made outside the timed part.
EOF
  echo "load average after the table: $(cut -d' ' -f1-3 /proc/loadavg)"
fi

# How the cost grows: doubling the input must not more than double the time.
if part growth; then
  echo
  echo "growth (seconds at each size; a doubling should at most double the time):"
  for size in 25 50; do "$gen" subtitles "$size" > "$in/subs$size.txt"; done
  ln -f "$subs" "$in/subs100.txt"
  for command in fix-delimiters to-one-line correct test-length set-length; do
    printf '  %-15s' "$command"
    for size in 25 50 100; do
      if [[ $command == test-length ]]; then
        s=$(seconds "$in/subs$size.txt" "${kc[@]}" test-length "$r/subs$size.txt")
      else
        s=$(seconds "$in/subs$size.txt" "${kc[@]}" "$command" "$r/subs$size.txt" --out "$r/op.out")
      fi
      printf '  %4d MB %7.3f s' "$size" "$s"
    done
    echo
  done
  for size in 5 10 20; do "$gen" line "$size" > "$in/line$size.txt"; done
  cut=(--set SubLineLength=42 --set SubLineCount=2)
  for mode in plain equal; do
    printf '  %-15s' "cut $mode"
    for size in 5 10 20; do
      extra=()
      [[ $mode == equal ]] && extra=(--set LineCutEqual=1 --set LineReCut=1)
      s=$(seconds "$in/line$size.txt" "${kc[@]}" set-length "$r/line$size.txt" --out "$r/op.out" \
        "${cut[@]}" "${extra[@]}")
      printf '  %4d MB %7.3f s' "$size" "$s"
    done
    echo
  done
fi

# Directory runs over a folder of 10 000 small subtitle files.
if part folder; then
  echo
  files=$work/folder
  head -c 2000 "$subs" > "$work/one.txt"
  for count in 5000 10000; do
    rm -rf "$files" && mkdir -p "$files"
    for ((i = 0; i < count; i++)); do cp "$work/one.txt" "$files/film $i.txt"; done
    sync
    begin=$(date +%s%N)
    "${kc[@]}" --dir fix-delimiters "$files/*.txt" >/dev/null 2>&1 || true
    # all-in-one passes over a file whose .out exists; start it from the inputs alone.
    find "$files" -type f ! -name '*.txt' -delete
    middle=$(date +%s%N)
    "${kc[@]}" --dir all-in-one "$files/*.txt" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    awk -v n="$count" -v a="$begin" -v b="$middle" -v c="$end" 'BEGIN {
      printf "directory run, %5d files: fix-delimiters %.2f s (%.0f files/s), all-in-one %.2f s (%.0f files/s)\n",
        n, (b - a) / 1e9, n / ((b - a) / 1e9), (c - b) / 1e9, n / ((c - b) / 1e9) }'
  done
  rm -rf "$files"
fi

# The same command from the window (offscreen) and from kestro-cli.
if part window && [[ -x $bin/kestro-bench-window ]]; then
  echo
  window_times=()
  for ((i = 0; i < runs; i++)); do
    rm -rf "$r" && mkdir "$r" && ln "$subs" "$r/"
    window_times+=("$("$bin/kestro-bench-window" btnTextToOneLine "$r/subs.txt" 2>/dev/null)")
  done
  window_s=$(printf '%s\n' "${window_times[@]}" | median)
  cli_s=$(seconds "$subs" "${kc[@]}" to-one-line "$r/subs.txt")
  awk -v w="$window_s" -v c="$cli_s" 'BEGIN {
    printf "to-one-line on 100 MB: window %.3f s, kestro-cli %.3f s, ratio x%.2f\n", w, c, w / c }'
fi
