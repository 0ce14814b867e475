#!/usr/bin/env bash
# Wine for the Windows build and its tests: prefixes of the build tree's
# own, each with a server of its own. Nothing here touches a prefix or a
# server that the build did not make; each server is stopped with
# `wineserver -k` for its own prefix only.
#
#   wine.sh prefix DIR               makes DIR a fresh prefix
#   wine.sh start DIR                makes DIR a fresh prefix and starts its
#                                    server, kept until stopped
#   wine.sh stop DIR                 stops DIR's server and every program in it
#   wine.sh run DIR PROGRAM ARGS...  runs PROGRAM in DIR with a server of its
#                                    own, stopped after it
#
# A prefix of Debian's Wine holds 700 MB of libraries and takes some
# seconds to make, so one is made once, as the template beside DIR (DIR's
# folder's "template"), and each prefix is a copy of it whose libraries are
# hard links; only what Wine writes (its registry) is copied.
set -euo pipefail

# No Mono or Gecko to ask for, and no menu entries or file types in the
# user's desktop for what is installed in a prefix.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
export WINEDEBUG=${WINEDEBUG:--all}
# Debian's wine64 package without the wrappers of its wine package.
readonly wine64=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver

# The template beside DIR, made once under a lock.
template_for() {
  local dir
  dir=$(realpath -m "$1")
  local template
  template="$(dirname "$dir")/template"
  mkdir -p "$(dirname "$template")"
  (
    flock 9
    if [[ ! -f "$template/.complete" ]]; then
      rm -rf "$template"
      WINEPREFIX=$template "$wine64" wineboot --init >/dev/null 2>&1 || true
      # The program draws its windows' frames itself: the window manager is
      # to add none, which Wine asks it to for windows with a sizing frame
      # unless told not to.
      WINEPREFIX=$template "$wine64" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
      # The registry is written when the server ends.
      WINEPREFIX=$template "$wineserver" -w
      [[ -f "$template/system.reg" ]] || { echo "Wine could not make a prefix in $template" >&2; exit 1; }
      touch "$template/.complete"
    fi
  ) 9>"$(dirname "$template")/template.lock"
  echo "$template"
}

# make_prefix DIR: DIR a fresh prefix, copied from the template.
make_prefix() {
  local dir template file
  dir=$(realpath -m "$1")
  template=$(template_for "$dir")
  [[ "$dir" != "$template" ]] || { echo "wine.sh: $dir is the template" >&2; exit 1; }
  WINEPREFIX=$dir "$wineserver" -k 2>/dev/null || true
  rm -rf "$dir"
  cp -al "$template" "$dir"
  for file in "$dir"/*.reg; do
    cp --remove-destination "$template/$(basename "$file")" "$file"
  done
  rm -f "$dir/.complete"
}

stop_server() {
  WINEPREFIX=$1 "$wineserver" -k 2>/dev/null || true
  WINEPREFIX=$1 "$wineserver" -w
}

case "${1:-}" in
  prefix) make_prefix "$2" ;;
  start)
    make_prefix "$2"
    export WINEPREFIX
    WINEPREFIX=$(realpath "$2")
    # The server outlives this script, and so do the services that the first
    # program in the prefix brings up: they keep none of its streams open,
    # nor those of a test after it.
    "$wineserver" -p </dev/null >/dev/null 2>&1
    "$wine64" cmd.exe /c exit </dev/null >/dev/null 2>&1
    ;;
  stop) stop_server "$(realpath -m "$2")" ;;
  run)
    dir=$(realpath -m "$2")
    shift 2
    [[ -f "$dir/system.reg" ]] || make_prefix "$dir"
    WINEPREFIX=$dir "$wineserver" -p </dev/null >/dev/null 2>&1
    status=0
    WINEPREFIX=$dir "$wine64" "$@" || status=$?
    stop_server "$dir"
    exit "$status"
    ;;
  *)
    sed -n '2,13p' "$0" >&2
    exit 2
    ;;
esac
