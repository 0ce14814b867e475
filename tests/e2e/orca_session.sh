# Shared by the end-to-end scripts of the screen reader (sourced after
# xvfb_session.sh and accessibility_session.sh): a home of their own, Orca
# with what it says written to a file (orca/orca_logged.py), and checks of
# what it said, each waiting with a deadline.

orca_dir=$(dirname "${BASH_SOURCE[0]}")/orca
orca_log="$work/orca-speech.txt"

# private_home: HOME, the XDG directories and the runtime directory of the
# test's own, so that neither Orca's settings nor anyone's desktop leak in
# or out; settings are kept in memory. Before the session starts, whose bus
# launcher puts its socket in the runtime directory.
private_home() {
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
  export XDG_CACHE_HOME="$work/home/.cache" XDG_STATE_HOME="$work/home/.local/state"
  export XDG_RUNTIME_DIR="$work/runtime" GSETTINGS_BACKEND=memory
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  # Orca asks for a speech server again each time it loads its settings,
  # and the speech library starts one that leaves the session as a daemon
  # of its own, outlives the test and writes in its directory while the
  # test removes it. The server's own setting turns those starts down.
  mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
  echo DisableAutoSpawn >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
  unset NO_AT_BRIDGE
}

# start_orca: Orca in the session, once it has greeted the user and then
# looked for the active window: a window that became active before that
# would be Orca's starting point, never announced.
start_orca() {
  "$atspi_python" "$orca_dir/orca_logged.py" "$orca_log" >"$work/orca.out" 2>"$work/orca.log" &
  started_pids+=($!)
  wait_until 60 "Orca's greeting" heard in-order 0 "Screen reader on."
  wait_until 60 "Orca to run" grep -q "ORCA: Starting ATSPI registry" "$orca_log"
}

heard() { "$atspi_python" "$orca_dir/heard.py" "$orca_log" "$@"; }
# How many utterances Orca has made: a mark to check what it says next.
speech_mark() { heard count; }

# expect_said MARK WHAT TEXT...: waits until Orca has said each TEXT, in
# this order, since MARK, and fails saying what it said instead.
expect_said() {
  local mark=$1 what=$2
  shift 2
  local deadline=$((SECONDS + 15))
  until heard in-order "$mark" "$@"; do
    if ((SECONDS >= deadline)); then
      echo "--- Orca said, $what:" >&2
      heard said "$mark" >&2
      fail "$what, Orca did not say: $(printf "'%s' " "$@")"
    fi
    sleep 0.05
  done
}

# after KEY... -- TEXT...: presses the keys, as xdotool names them, and
# waits until Orca has said each TEXT in order.
after() {
  local keys=()
  while [[ "$1" != -- ]]; do
    keys+=("$1")
    shift
  done
  shift
  local mark
  mark=$(speech_mark)
  xdotool key --delay 60 "${keys[@]}"
  expect_said "$mark" "after ${keys[*]}" "$@"
}

# expect_said_once MARK TEXT: TEXT was said exactly once since MARK.
expect_said_once() {
  local times
  times=$(heard times "$1" "$2")
  ((times == 1)) || {
    heard said "$1" >&2
    fail "Orca said '$2' $times times"
  }
}
