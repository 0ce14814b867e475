#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a desktop needs:
# the program, the desktop entry, the icon at the hicolor sizes and the
# AppStream metainfo, validated by the desktop's own tools.
#   check_install.sh <build directory>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

test -x "$prefix/bin/quantaro"
desktop-file-validate "$prefix/share/applications/com.example.Quantaro.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/com.example.Quantaro.metainfo.xml"
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/com.example.Quantaro.png"
  test -s "$icon" || { echo "missing $icon" >&2; exit 1; }
done
grep -q 'release version="1.0.0.1"' "$prefix/share/metainfo/com.example.Quantaro.metainfo.xml"
echo "installed files are valid"
