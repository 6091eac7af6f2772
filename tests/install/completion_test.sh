#!/usr/bin/env bash
# The bash completion of kestro-cli ($1) with the built program ($2), driven as bash drives
# it: the words typed so far, the completion function, the words it offers.
# Exit status 77 (skipped) without bash-completion, whose helpers the script uses.
script=$1
program=$2
helpers=/usr/share/bash-completion/bash_completion
if [[ ! -r $helpers ]]; then
  echo "SKIPPED: bash-completion is missing (scripts/install-deps installs it)"
  exit 77
fi
bash -n "$script" || { echo "FAILED: $script does not parse"; exit 1; }
# shellcheck source=/dev/null
source "$helpers"
# shellcheck source=/dev/null
source "$script"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bin" "$scratch/work/subs"
ln -s "$program" "$scratch/bin/kestro-cli"
PATH=$scratch/bin:$PATH
cd "$scratch/work" || exit 1
touch film.txt film.srt notes.md

# The words offered for the line typed so far, the cursor at its end, sorted, each
# followed by a space.
offered() {
  local COMP_LINE=$1 COMP_POINT=${#1} COMP_WORDS COMP_CWORD COMPREPLY=()
  read -ra COMP_WORDS <<<"$1"
  [[ $1 == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  _kestro_cli kestro-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
  ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

failed=0
expect() {
  local got
  got=$(offered "$1")
  if [[ $got != "$2" ]]; then
    echo "FAILED: '$1' offered '$got', expected '$2'"
    failed=1
  fi
}

all_commands=$(kestro-cli --complete commands | sort | tr '\n' ' ')
[[ $all_commands == *"fix-delimiters "* ]] || { echo "FAILED: --complete commands"; exit 1; }

# The command: the first plain word, whatever options and their values stand before it.
expect 'kestro-cli ' "$all_commands"
expect 'kestro-cli fix-' 'fix-delimiters '
expect 'kestro-cli --set SubLineLength=40 te' 'test-length '
expect 'kestro-cli --out film.out --verbose se' 'set-length '
expect 'kestro-cli --dir all-' 'all-in-one '
expect 'kestro-cli -- co' 'convert correct '
# Options, from --help.
expect 'kestro-cli --enc' '--encoding '
expect 'kestro-cli --t' '--to '
expect 'kestro-cli set-length --lett' '--letters-only '
expect 'kestro-cli --he' '--help '
# Values.
expect 'kestro-cli --set SubLine' 'SubLineCount= SubLineLength= '
expect 'kestro-cli --set Russian' 'RussianTypography= '
expect 'kestro-cli convert --from k' 'koi8-r '
expect 'kestro-cli convert --from a' 'auto '
expect 'kestro-cli convert --to a' ''
expect 'kestro-cli --encoding=utf' 'utf16 utf8 '
expect 'kestro-cli --format s' 'srt '
expect 'kestro-cli delete --mask ' ''
# Files, after the command and after --out.
expect 'kestro-cli fix-delimiters fi' 'film.srt film.txt '
expect 'kestro-cli --out n' 'notes.md '
expect 'kestro-cli --dir all-in-one su' 'subs '

[[ $failed -eq 0 ]] && echo "completion offers what the program names"
exit "$failed"
