#!/usr/bin/env bash
# The manual pages in $1 (as the build configured them) render without a warning, and
# kestro-cli.1 names every command and every option that the program ($2) itself lists.
# Exit status 77 (skipped) without groff.
pages=$1
program=$2
if ! command -v groff >/dev/null; then
  echo "SKIPPED: groff is missing (Debian package groff-base)"
  exit 77
fi

failed=0
for page in "$pages"/kestro.1 "$pages"/kestro-cli.1; do
  warnings=$(groff -man -Tascii -ww -z "$page" 2>&1)
  if [[ -n $warnings ]]; then
    echo "FAILED: $page: $warnings"
    failed=1
  fi
done

text=$(groff -man -Tascii -P-cbou "$pages/kestro-cli.1" 2>/dev/null)
commands=$("$program" --complete commands)
# The options of the option lines of --help: "  --from PAGE, --to PAGE  the code pages...".
options=$("$program" --help | sed -n 's/^ \{1,\}\(-[^ ].*\)$/\1/p' | sed 's/  .*//' |
  grep -oE -- '(^|, )--?[A-Za-z0-9][A-Za-z0-9-]*' | sed 's/^, //')
[[ -n $commands && -n $options ]] || { echo "FAILED: the program listed nothing"; exit 1; }
for word in $commands $options; do
  if ! grep -qE -- "(^|[^A-Za-z0-9-])$word([^A-Za-z0-9-]|$)" <<<"$text"; then
    echo "FAILED: kestro-cli.1 does not name $word"
    failed=1
  fi
done

[[ $failed -eq 0 ]] && echo "manual pages render cleanly and name every command and option"
exit "$failed"
