#!/usr/bin/env bash
# Measures the test program on a virtual display (a benchmark, not a test):
# the time from exec to its first frame on the screen, its resident memory
# then and after some idle seconds, and the processor time it uses while idle.
#
# Usage: first_frame_benchmark.sh PROGRAM [RUNS]
program=$1
runs=${2:-10}
source "$(dirname "$0")/xvfb_session.sh"

reported_first_frame() { grep -q '^first-frame ' "$work/bench.out"; }
status_kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$program_pid/status"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$program_pid/stat"; }

start_display
idle_seconds=5
for ((run = 1; run <= runs; ++run)); do
  start=$EPOCHREALTIME
  start_program bench --first-frame
  wait_until 20 "first frame" reported_first_frame
  frame_ns=$(awk '/^first-frame / { print $2 }' "$work/bench.out")
  start_ns=${start/./}000
  rss_first=$(status_kb VmRSS)
  ticks_before=$(cpu_ticks)
  if ((run == 1)); then
    sleep "$idle_seconds"
    ticks_idle=$(($(cpu_ticks) - ticks_before))
    echo "idle: $ticks_idle clock ticks of processor time in $idle_seconds s, RSS $(status_kb VmRSS) kB"
  fi
  echo "run $run: first frame $(((frame_ns - start_ns) / 1000)) us after exec, RSS $rss_first kB (peak $(status_kb VmHWM) kB)"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
done
