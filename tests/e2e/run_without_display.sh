#!/usr/bin/env bash
# Without a display the program says so in one line on stderr and exits
# with status 1, at once and without output.
#
# Usage: run_without_display.sh PROGRAM
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$program" >"$work/out" 2>"$work/err"
status=$?

fail() {
  echo "FAILED: $*" >&2
  cat "$work/err" >&2
  exit 1
}
((status == 1)) || fail "exit status $status, not 1"
[[ ! -s "$work/out" ]] || fail "it wrote to stdout"
(($(wc -l <"$work/err") == 1)) || fail "stderr is not one line"
grep -q 'no display' "$work/err" || fail "stderr does not say that there is no display"
