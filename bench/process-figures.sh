# Shared by bench/desktop-figures, bench/wayland-figures and
# bench/accessibility-figures (sourced): what they read of a running program
# in /proc, how they stop it, and medians.
# ticks_per_second must be set before cpu_ms is used.

now_us() { echo "${EPOCHREALTIME/./}"; }

sleep_until_us() {
  local left=$(($1 - $(now_us)))
  if ((left > 0)); then
    sleep "$((left / 1000000)).$(printf %06d $((left % 1000000)))"
  fi
}

# The fields of /proc/PID/stat after the command name, which may hold spaces:
# the state is the first of them, utime and stime the 12th and 13th.
stat_fields() { sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null; }

running() { [[ -e /proc/$1 ]] && [[ $(stat_fields "$1" | cut -d' ' -f1) != Z ]]; }

cpu_ms() { stat_fields "$1" | awk -v hz="$ticks_per_second" '{ print ($12 + $13) * 1000 / hz }'; }

rss_kb() { awk '$1 == "VmRSS:" { print $2 }' "/proc/$1/status"; }

pss_kb() { awk '$1 == "Pss:" { print $2 }' "/proc/$1/smaps_rollup"; }

# PSS as it is on a desktop, where many processes map the system's shared
# libraries: their clean pages, shared by all, count as nothing, and all
# else (the program's own file, its fonts, heap and stack, the libraries'
# pages that it wrote) as PSS counts it. On an otherwise idle machine a
# library that no other process maps counts whole in PSS, and the figure
# moves with whatever else runs.
pss_libraries_shared_kb() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / { library = ($6 ~ /^\/usr\/lib\/.*\.so/) }
       $1 == "Pss:" && !library { kb += $2 }
       $1 == "Private_Dirty:" && library { kb += $2 }
       END { print kb + 0 }' "/proc/$1/smaps"
}

# The processor time of the threads alive now, in microseconds, exact where
# utime and stime count whole ticks of 10 ms: the idle figure is a few.
runtime_us() {
  { cat "/proc/$1"/task/*/schedstat 2>/dev/null || true; } | awk '{ ns += $1 } END { printf "%d", ns / 1000 }'
}

# The times the threads alive now went to sleep, summed: each is a wake-up
# when it ends. The switches that the machine's other work forces on a
# running thread (involuntary ones) are not wake-ups of the program: on a
# loaded machine one can fall in every tick.
voluntary_switches() {
  { cat "/proc/$1"/task/*/status 2>/dev/null || true; } |
    awk '$1 == "voluntary_ctxt_switches:" { n += $2 } END { print n + 0 }'
}

# Stops the program of $program_pid, kindly first.
program_pid=
stop_program() {
  [[ -n "$program_pid" ]] || return 0
  kill "$program_pid" 2>/dev/null || true
  local deadline=$((SECONDS + 10))
  while running "$program_pid" && ((SECONDS < deadline)); do
    sleep 0.05
  done
  running "$program_pid" && { kill -KILL "$program_pid" 2>/dev/null || true; }
  wait "$program_pid" 2>/dev/null || true
  program_pid=
}

# The median of space-separated figures, "-" for none.
median() {
  tr ' ' '\n' <<<"$1" | grep -E '^[0-9.]+$' | sort -g |
    awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
