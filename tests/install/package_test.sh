#!/usr/bin/env bash
# Builds the Debian package of the build in $1, unpacks it into a scratch root and runs the
# programs from there as an installed system would: the module found in lib/kestro, the
# settings read from $XDG_CONFIG_HOME/kestro/. Then lintian, which must find no error.
# Exit status 77 (skipped) without dpkg-deb.
set -euo pipefail

build=$1
if ! command -v dpkg-deb >/dev/null; then
  echo "SKIPPED: dpkg-deb is missing (Debian package dpkg), so no package can be built"
  exit 77
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# The package, built in a folder of its own so that tests running beside it share nothing.
cpack --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack"; }
debs=("$scratch"/package/kestro_*.deb)
deb=${debs[0]}
[[ -f $deb ]] || fail "no package in $scratch/package"
root=$scratch/root
dpkg-deb -x "$deb" "$root"

for file in usr/bin/kestro usr/bin/kestro-cli usr/lib/kestro/libkestro-measure.so \
  usr/share/applications/kestro.desktop usr/share/icons/hicolor/scalable/apps/kestro.svg \
  usr/share/man/man1/kestro.1.gz usr/share/man/man1/kestro-cli.1.gz \
  usr/share/bash-completion/completions/kestro-cli usr/share/kestro \
  usr/share/kestro/kestro-yo.txt usr/share/kestro/kestro-yo.LICENSE \
  usr/share/doc/kestro/copyright usr/share/doc/kestro/changelog.gz; do
  [[ -e $root/$file ]] || fail "the package lacks /$file"
done
gzip -t "$root"/usr/share/man/man1/*.gz || fail "a manual page is no gzip file"

depends=$(dpkg-deb -f "$deb" Depends)
for package in fonts-dejavu-core fonts-dejavu-extra libqt6core6 libqt6gui6 libqt6widgets6 \
  hunspell-ru; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
    fail "Depends lacks $package: $depends"
done

cli=$root/usr/bin/kestro-cli
version=$("$cli" --version)
[[ $version == "kestro-cli $(dpkg-deb -f "$deb" Version)" ]] ||
  fail "kestro-cli --version says '$version', the package $(dpkg-deb -f "$deb" Version)"

# The installed program on a Russian file, with a configuration folder of its own.
work=$scratch/work
mkdir -p "$work"
export XDG_CONFIG_HOME=$scratch/config
printf 'Привет ,как дела?\r\n\r\nНу,пока !\r\n' >"$work/film.txt"
"$cli" fix-delimiters "$work/film.txt" >/dev/null
[[ $(cat "$work/film.out") == $'Привет, как дела?\r\n\r\nНу, пока!\r' ]] ||
  fail "fix-delimiters gave: $(cat -A "$work/film.out")"

# Text correction restores ё with the table in /usr/share/kestro.
printf 'Еще раз: Федор\r\n' >"$work/yo.txt"
"$cli" correct --set RestoreYo=1 "$work/yo.txt" >/dev/null
[[ $(cat "$work/yo.out") == $'Ещё раз: Федор\r' ]] || fail "correct with RestoreYo gave: $(cat -A "$work/yo.out")"

# The pixel check loads the measure module from /usr/lib/kestro.
printf '1\r\nA line far wider than fifty pixels\r\n' >"$work/wide.txt"
"$cli" test-length "$work/wide.txt" --set CheckPixelTextWidthMax=1 --set PixelTextWidthMax=50 \
  >/dev/null || fail "test-length with the pixel check"
grep -q ' pixels width <<< Error >>>' "$work/wide.len" || fail "no pixel width in the log"

# Settings: those of $XDG_CONFIG_HOME/kestro/ count, a file beside the installed program
# does not.
printf 'Мы приехали в город рано утром и сразу пошли гулять.\r\n' >"$work/long.txt"
printf '[Settings]\r\nSubLineLength=60\r\n' >"$root/usr/bin/KestroSet.ini"
mkdir -p "$XDG_CONFIG_HOME/kestro"
printf '[Settings]\r\nSubLineLength=20\r\n' >"$XDG_CONFIG_HOME/kestro/KestroSet.ini"
"$cli" set-length "$work/long.txt" >/dev/null
lines=$(wc -l <"$work/long.out")
[[ $lines -ge 3 ]] || fail "set-length did not take SubLineLength=20 from XDG_CONFIG_HOME: $(cat "$work/long.out")"

if ! command -v lintian >/dev/null; then
  echo "SKIPPED: lintian is missing (scripts/install-deps installs it); the package was not checked"
  exit 77
fi
# Warnings are shown and allowed; any error fails. (Run as root, lintian says so first.)
status=0
lintian --fail-on error "$deb" >"$scratch/lintian.log" 2>&1 || status=$?
grep -v 'running with root privileges' "$scratch/lintian.log" || true
[[ $status -eq 0 ]] || fail "lintian found errors (status $status)"
echo "package $deb: installed programs run, lintian finds no error"
