#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a desktop and a
# distribution need: the program, its desktop entry, the icon at the hicolor
# sizes and as a scalable picture, the AppStream metainfo, validated by the
# desktop's own tools, the manual page and the copyright file.
#   check_install.sh <build directory>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
id=io.github.quantaro.Quantaro

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

test -x "$prefix/bin/quantaro" || fail "no program"

entry="$prefix/share/applications/$id.desktop"
desktop-file-validate "$entry"
grep -qx "Icon=$id" "$entry" || fail "the desktop entry names another icon"
grep -qx "StartupWMClass=$id" "$entry" || fail "the desktop entry names another window class"
grep -qx "StartupNotify=true" "$entry" || fail "the desktop entry does not say that the program tells the launcher it is up"

metainfo="$prefix/share/metainfo/$id.metainfo.xml"
# The one remark expected is on the capital letter of the id, which desktop
# application ids have by custom.
report=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "$report"
remarks=$(grep -E '^[EWIP]: ' <<<"$report" | grep -v 'cid-contains-uppercase-letter' || true)
[[ -z "$remarks" ]] || fail "$remarks"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo has another id"
grep -q 'release version="1.0.0.1"' "$metainfo" || fail "the metainfo has another release"
grep -q 'example\.com' "$entry" "$metainfo" && fail "a placeholder address is installed"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'
}
for size in 16 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  test -s "$icon" || fail "missing $icon"
  [[ $(png_size "$icon") == "${size}x${size}" ]] || fail "$icon is $(png_size "$icon")"
done
svg="$prefix/share/icons/hicolor/scalable/apps/$id.svg"
grep -q '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32"' "$svg" || fail "no scalable icon"

gzip -t "$prefix/share/man/man1/quantaro.1.gz" || fail "no manual page"
zcat "$prefix/share/man/man1/quantaro.1.gz" | grep -q '^\.TH QUANTARO 1 .*"Quantaro 1.0.0.1"' ||
  fail "the manual page names another version"
grep -q '^License: Expat' "$prefix/share/doc/quantaro/copyright" || fail "no copyright file"
test ! -e "$prefix/share/doc/quantaro/changelog.Debian.gz" || fail "the package's changelog is installed"
echo "installed files are valid"
