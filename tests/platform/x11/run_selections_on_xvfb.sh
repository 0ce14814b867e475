#!/usr/bin/env bash
# The X selections against other clients on a virtual display of their own,
# through selection_tool, with xclip as the other client: texts short and of
# a mebibyte (in pieces) both ways, UTF-8 and STRING, PRIMARY, several
# readers at once, readers that stop midway, an owner that never answers,
# and the clipboard handed to a clipboard manager at exit. Prints the times
# it measures.
#
# Usage: run_selections_on_xvfb.sh SELECTION_TOOL
tool=$1
source "$(dirname "$0")/../../e2e/xvfb_session.sh"

# start NAME COMMAND...: runs COMMAND in the background, its output in
# $work/NAME.out and $work/NAME.log; sets started.
start() {
  local name=$1
  shift
  "$@" >"$work/$name.out" 2>"$work/$name.log" &
  started=$!
  started_pids+=("$started")
}
stop() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
ended() { ! kill -0 "$1" 2>/dev/null; }
# says NAME LINE / logs NAME LINE: the program's output or log has the line.
says() { grep -qxF -- "$2" "$work/$1.out"; }
logs() { grep -qxF -- "$2" "$work/$1.log"; }

# measure NAME COMMAND...: runs COMMAND, its output in $work/NAME.txt and
# $work/NAME.log; sets status, and elapsed_ms and cpu_ms (user and system).
measure() {
  local name=$1 begin real user system
  shift
  begin=$(date +%s%N)
  local TIMEFORMAT='%3R %3U %3S'
  { time if "$@" >"$work/$name.txt" 2>"$work/$name.log"; then status=0; else status=$?; fi; } 2>"$work/$name.times"
  elapsed_ms=$((($(date +%s%N) - begin) / 1000000))
  read -r real user system <"$work/$name.times"
  cpu_ms=$((10#${user/./} + 10#${system/./}))
}

# The clipboard's answer to a target, from xclip, in $work/NAME.txt.
xclip_reads() {
  local name=$1 selection=$2 target=$3
  timeout 10 xclip -o -selection "$selection" -t "$target" >"$work/$name.txt" 2>"$work/$name.log"
}
same_file() { cmp -s "$1" "$2"; }
answers_targets() { timeout 5 xclip -o -selection "$1" -t TARGETS; }

start_display

# The texts: a short one; one of UTF-8 with characters beyond ISO 8859-1
# and one that ISO 8859-1 holds; and one of a mebibyte and more, of
# numbered lines (a piece out of place shows), with non-ASCII characters
# that pieces may split.
printf '1250' >"$work/short"
printf 'Größe 12,5 µm → 1,25·10⁻⁵ m, 5 € (Ω)' >"$work/unicode"
printf 'Größe 12,5 µm, 3½ °C' >"$work/latin"
iconv -f UTF-8 -t ISO-8859-1 "$work/latin" >"$work/latin.iso8859-1"
LC_ALL=C awk 'BEGIN { while (n < 1048576) { s = sprintf("%d µm → %d €\n", ++i, i * 2); printf "%s", s; n += length(s) } }' \
  >"$work/large"
(($(stat -c %s "$work/large") >= 1048576)) || fail "the large text is short of a mebibyte"

# A short text of ours, read by another client, with the targets a text
# offers.
start owner "$tool" own clipboard "$work/short"
owner=$started
wait_until 10 "ownership of the clipboard" says owner owned
xclip_reads short clipboard UTF8_STRING || fail "xclip could not read the short text"
same_file "$work/short.txt" "$work/short" || fail "xclip read '$(cat "$work/short.txt")' instead of 1250"
xclip_reads targets clipboard TARGETS || fail "no answer to TARGETS"
for target in TARGETS TIMESTAMP MULTIPLE UTF8_STRING STRING TEXT; do
  grep -qxF "$target" "$work/targets.txt" || fail "TARGETS lacks $target"
done
stop "$owner"

# Our mebibyte, read by another client in pieces; then by two at once.
start owner "$tool" own clipboard "$work/large"
owner=$started
wait_until 10 "ownership of the clipboard" says owner owned
begin=$(date +%s%N)
xclip_reads large-out clipboard UTF8_STRING || fail "xclip could not read the mebibyte"
echo "1 MiB from us to xclip: $((($(date +%s%N) - begin) / 1000000)) ms"
same_file "$work/large-out.txt" "$work/large" || fail "xclip read $(stat -c %s "$work/large-out.txt") bytes, not the mebibyte"
wait_until 10 "the transfer in pieces" logs owner "sent in pieces: 1"
xclip_reads large-out-1 clipboard UTF8_STRING &
first=$!
xclip_reads large-out-2 clipboard UTF8_STRING || fail "the second of two readers at once read nothing"
wait "$first" || fail "the first of two readers at once read nothing"
same_file "$work/large-out-1.txt" "$work/large" || fail "the first of two readers at once read another text"
same_file "$work/large-out-2.txt" "$work/large" || fail "the second of two readers at once read another text"
wait_until 10 "both transfers in pieces" logs owner "sent in pieces: 3"

# Another client takes the clipboard: the owner lets its text go and ends.
start taker xclip -i -quiet -selection clipboard "$work/short"
taker=$started
wait_until 10 "the owner's exit once another client took the clipboard" ended "$owner"
wait "$owner" || fail "the owner exited with status $?"
stop "$taker"

# Another client's mebibyte, read by us in pieces.
start offer xclip -i -quiet -selection clipboard "$work/large"
offer=$started
wait_until 10 "xclip's offer of the mebibyte" answers_targets clipboard
measure large-in "$tool" read clipboard
echo "1 MiB from xclip to us: $elapsed_ms ms"
((status == 0)) || fail "our read of xclip's mebibyte gave nothing"
same_file "$work/large-in.txt" "$work/large" || fail "we read $(stat -c %s "$work/large-in.txt") bytes, not the mebibyte"
logs large-in "received in pieces" || fail "the mebibyte did not come in pieces"
stop "$offer"

# UTF-8 both ways, and the same text as TEXT.
start owner "$tool" own clipboard "$work/unicode"
owner=$started
wait_until 10 "ownership of the clipboard" says owner owned
xclip_reads unicode-out clipboard UTF8_STRING || fail "xclip could not read the UTF-8 text"
same_file "$work/unicode-out.txt" "$work/unicode" || fail "xclip read '$(cat "$work/unicode-out.txt")'"
xclip_reads unicode-text clipboard TEXT || fail "xclip could not read the UTF-8 text as TEXT"
same_file "$work/unicode-text.txt" "$work/unicode" || fail "xclip read '$(cat "$work/unicode-text.txt")' as TEXT"
# ISO 8859-1 cannot hold the text: STRING is refused, and not offered.
! xclip_reads unicode-string clipboard STRING || fail "STRING was served for a text it cannot hold"
xclip_reads unicode-targets clipboard TARGETS || fail "no answer to TARGETS"
! grep -qxF STRING "$work/unicode-targets.txt" || fail "TARGETS offers STRING for a text it cannot hold"
# MULTIPLE serves each target as if asked alone, and marks those it refused.
"$tool" multiple >"$work/multiple.txt" 2>"$work/multiple.log" || fail "MULTIPLE was refused"
printf 'UTF8_STRING=%s\nSTRING refused\nimage/png refused\n' "$(cat "$work/unicode")" >"$work/multiple.expected"
same_file "$work/multiple.txt" "$work/multiple.expected" || fail "MULTIPLE gave: $(cat "$work/multiple.txt")"
stop "$owner"
start offer xclip -i -quiet -selection clipboard "$work/unicode"
offer=$started
wait_until 10 "xclip's offer of the UTF-8 text" answers_targets clipboard
measure unicode-in "$tool" read clipboard
((status == 0)) || fail "our read of xclip's UTF-8 text gave nothing"
same_file "$work/unicode-in.txt" "$work/unicode" || fail "we read '$(cat "$work/unicode-in.txt")'"
stop "$offer"

# STRING both ways, for a text that ISO 8859-1 holds.
start owner "$tool" own clipboard "$work/latin"
owner=$started
wait_until 10 "ownership of the clipboard" says owner owned
xclip_reads latin-out clipboard STRING || fail "xclip could not read the text as STRING"
same_file "$work/latin-out.txt" "$work/latin.iso8859-1" || fail "STRING was not the text in ISO 8859-1"
"$tool" multiple >"$work/latin-multiple.txt" 2>"$work/latin-multiple.log" || fail "MULTIPLE was refused"
printf 'UTF8_STRING=%s\nSTRING=%s\nimage/png refused\n' "$(cat "$work/latin")" "$(cat "$work/latin.iso8859-1")" \
  >"$work/latin-multiple.expected"
same_file "$work/latin-multiple.txt" "$work/latin-multiple.expected" || fail "MULTIPLE gave: $(cat "$work/latin-multiple.txt")"
stop "$owner"
start offer xclip -i -quiet -selection clipboard -t STRING "$work/latin.iso8859-1"
offer=$started
wait_until 10 "xclip's offer as STRING" answers_targets clipboard
measure latin-in "$tool" read clipboard
((status == 0)) || fail "our read of xclip's STRING gave nothing"
same_file "$work/latin-in.txt" "$work/latin" || fail "we read '$(cat "$work/latin-in.txt")' from STRING"
stop "$offer"

# PRIMARY both ways.
start owner "$tool" own primary "$work/unicode"
owner=$started
wait_until 10 "ownership of PRIMARY" says owner owned
xclip_reads primary-out primary UTF8_STRING || fail "xclip could not read PRIMARY"
same_file "$work/primary-out.txt" "$work/unicode" || fail "xclip read '$(cat "$work/primary-out.txt")' from PRIMARY"
stop "$owner"
start offer xclip -i -quiet -selection primary "$work/large"
offer=$started
wait_until 10 "xclip's offer in PRIMARY" answers_targets primary
measure primary-in "$tool" read primary
((status == 0)) || fail "our read of PRIMARY gave nothing"
same_file "$work/primary-in.txt" "$work/large" || fail "we read $(stat -c %s "$work/primary-in.txt") bytes from PRIMARY"
stop "$offer"

# An owner that never answers: the read gives nothing at its deadline,
# asleep all the while.
start silent "$tool" silent-owner
silent=$started
wait_until 10 "the silent owner's ownership" says silent owned
measure silent-read "$tool" read clipboard
echo "read from an owner that never answers: $elapsed_ms ms, $cpu_ms ms of processor time"
((status == 1)) || fail "the read from a silent owner ended with status $status, not 1 (nothing)"
((elapsed_ms < 3000)) || fail "the read from a silent owner took $elapsed_ms ms"
((cpu_ms < 500)) || fail "the read from a silent owner used $cpu_ms ms of processor time"
stop "$silent"

# Readers that stop midway, one alive and one gone: the owner drops both
# transfers once they are stale, and serves others meanwhile.
start owner "$tool" own clipboard "$work/large"
owner=$started
wait_until 10 "ownership of the clipboard" says owner owned
start staller "$tool" stall
staller=$started
start vanisher "$tool" stall
vanisher=$started
wait_until 10 "a reader stalled after the first piece" says staller stalled
wait_until 10 "another reader stalled after the first piece" says vanisher stalled
stop "$vanisher"
xclip_reads meanwhile clipboard UTF8_STRING || fail "nothing served while two readers were stalled"
same_file "$work/meanwhile.txt" "$work/large" || fail "another text served while two readers were stalled"
wait_until 20 "both stalled transfers dropped" logs owner "abandoned: 2"
stop "$staller"
stop "$owner"

# The hand-over without a clipboard manager ends at once.
measure lone-handover "$tool" handover "$work/short"
((status == 3)) || fail "the hand-over without a manager ended with status $status, not 3"
((elapsed_ms < 3000)) || fail "the hand-over without a manager took $elapsed_ms ms"

# With one, the mebibyte outlives the program that copied it.
start manager "$tool" manager
manager=$started
wait_until 10 "the clipboard manager" says manager managing
measure handover "$tool" handover "$work/large"
echo "hand-over of 1 MiB to the clipboard manager: $elapsed_ms ms"
((status == 0)) || fail "the hand-over ended with status $status"
logs handover "handed over" || fail "the hand-over did not report success"
xclip_reads saved clipboard UTF8_STRING || fail "nothing on the clipboard after the hand-over"
same_file "$work/saved.txt" "$work/large" || fail "the manager serves $(stat -c %s "$work/saved.txt") bytes, not the mebibyte"
stop "$manager"

echo "X selections: all checks passed"
