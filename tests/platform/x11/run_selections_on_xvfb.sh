#!/usr/bin/env bash
# The X selections against other clients on a virtual display of their own,
# through selection_tool, with xclip as the other client: texts short and
# large (in pieces) both ways, UTF-8 and STRING, PRIMARY, several readers at
# once, readers that stop midway, an owner that never answers, and the
# clipboard handed to a clipboard manager at exit. Then hostile peers: an
# owner whose text in pieces never ends, fast or trickling (a piece every 0.5 s), a text past the
# cap of a read, a MULTIPLE of a million pairs, and requests back to back.
# Prints the times and memory it measures.
#
# Usage: run_selections_on_xvfb.sh SELECTION_TOOL HOSTILE_PEER
tool=$1
hostile=$2
source "$(dirname "$0")/../../e2e/xvfb_session.sh"

# start NAME COMMAND...: runs COMMAND in the background, its output in
# $work/NAME.out and $work/NAME.log; sets started.
start() {
  local name=$1
  shift
  empty_outputs "$name" out log
  "$@" >"$work/$name.out" 2>"$work/$name.log" &
  started=$!
  started_pids+=("$started")
}
stop() {
  end_process "$1"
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
# and one that ISO 8859-1 holds; and two of numbered lines (a piece out of
# place shows), with non-ASCII characters that pieces may split: a large
# one of 400 KiB, which a read takes and which goes in pieces, and one of a
# mebibyte and more, past what a read takes.
printf '1250' >"$work/short"
printf 'Größe 12,5 µm → 1,25·10⁻⁵ m, 5 € (Ω)' >"$work/unicode"
printf 'Größe 12,5 µm, 3½ °C' >"$work/latin"
iconv -f UTF-8 -t ISO-8859-1 "$work/latin" >"$work/latin.iso8859-1"
LC_ALL=C awk 'BEGIN { while (n < 1048576) { s = sprintf("%d µm → %d €\n", ++i, i * 2); printf "%s", s; n += length(s) } }' \
  >"$work/huge"
(($(stat -c %s "$work/huge") >= 1048576)) || fail "the huge text is short of a mebibyte"
head -c 409600 "$work/huge" >"$work/large"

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

# Our large text, read by another client in pieces; then by two at once.
start owner "$tool" own clipboard "$work/large"
owner=$started
wait_until 10 "ownership of the clipboard" says owner owned
begin=$(date +%s%N)
xclip_reads large-out clipboard UTF8_STRING || fail "xclip could not read the large text"
echo "400 KiB from us to xclip: $((($(date +%s%N) - begin) / 1000000)) ms"
same_file "$work/large-out.txt" "$work/large" || fail "xclip read $(stat -c %s "$work/large-out.txt") bytes, not the large text"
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

# Another client's large text, read by us in pieces (xclip sends 400 KiB
# whole, so the other client is the tool).
start owner "$tool" own clipboard "$work/large"
owner=$started
wait_until 10 "ownership of the clipboard" says owner owned
measure large-in "$tool" read clipboard
echo "400 KiB from another client to us: $elapsed_ms ms"
((status == 0)) || fail "our read of the large text gave nothing"
same_file "$work/large-in.txt" "$work/large" || fail "we read $(stat -c %s "$work/large-in.txt") bytes, not the large text"
logs large-in "received in pieces" || fail "the large text did not come in pieces"
stop "$owner"

# xclip's mebibyte is more than a read takes: refused, once it is known.
start offer xclip -i -quiet -selection clipboard "$work/huge"
offer=$started
wait_until 10 "xclip's offer of the mebibyte" answers_targets clipboard
measure huge-in "$tool" read clipboard
echo "1 MiB from xclip, refused: $elapsed_ms ms, $(sed -n 's/^peak memory: //p' "$work/huge-in.log")"
((status == 1)) || fail "the read of a mebibyte ended with status $status, not 1 (nothing)"
((elapsed_ms < 3000)) || fail "the refusal of a mebibyte took $elapsed_ms ms"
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
# A request made after the owner took the selection may carry a time from
# just before it (the server reads its clock lazily, and other clients' times
# lag): the server gave it to the owner, which serves it.
[[ "$("$tool" early 2>"$work/early.log")" == served ]] || fail "a request stamped a little before the ownership was refused"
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

# An owner whose text in pieces never ends, as fast as we take them and a
# piece every 0.5 s: the read gives nothing at its deadline or its cap, in
# bounded memory; whether the clipboard holds text is told from its targets
# at once.
peak_kb() { sed -n 's/^peak memory: \([0-9]*\) kB$/\1/p' "$work/$1.log"; }
for pause in 0 500; do
  start endless "$hostile" endless-owner "$pause"
  endless=$started
  wait_until 10 "the endless owner's ownership" says endless owned
  measure endless-read-$pause timeout 30 "$tool" read clipboard
  echo "read from an owner whose text never ends (a piece every $pause ms): $elapsed_ms ms, $(peak_kb endless-read-$pause) kB at most"
  ((status == 1)) || fail "the read from an endless owner ended with status $status, not 1 (nothing)"
  ((elapsed_ms < 3000)) || fail "the read from an endless owner took $elapsed_ms ms"
  (($(peak_kb endless-read-$pause) < 32768)) || fail "the read from an endless owner held $(peak_kb endless-read-$pause) kB"
  measure endless-targets timeout 30 "$tool" has-text clipboard
  echo "whether that owner has text: $elapsed_ms ms"
  ((status == 0 && elapsed_ms < 1000)) || fail "whether an endless owner has text took $elapsed_ms ms (status $status)"
  [[ "$(cat "$work/endless-targets.txt")" == text ]] || fail "an endless owner's text was not seen"
  stop "$endless"
done

# A MULTIPLE of a million pairs is refused without reading them, and one
# request after another keeps nobody else waiting.
start owner "$tool" own clipboard "$work/short"
owner=$started
wait_until 10 "ownership of the clipboard" says owner owned
"$hostile" multiple 1000000 >"$work/multiple-huge.txt" || fail "no answer to a MULTIPLE of a million pairs"
echo "a MULTIPLE of a million pairs: $(cat "$work/multiple-huge.txt") ms"
read -r answer ms <"$work/multiple-huge.txt"
[[ "$answer" == refused ]] || fail "a MULTIPLE of a million pairs was $answer"
((ms < 1000)) || fail "a MULTIPLE of a million pairs took $ms ms"
start flood "$hostile" flood 5
flood=$started
measure during-flood-read xclip_reads during-flood clipboard UTF8_STRING
echo "a read while another client asks without end: $elapsed_ms ms"
same_file "$work/during-flood.txt" "$work/short" || fail "nothing served while another client asked without end"
wait "$flood"
stop "$owner"

# The hand-over without a clipboard manager ends at once.
measure lone-handover "$tool" handover "$work/short"
((status == 3)) || fail "the hand-over without a manager ended with status $status, not 3"
((elapsed_ms < 3000)) || fail "the hand-over without a manager took $elapsed_ms ms"

# With one, the large text outlives the program that copied it.
start manager "$tool" manager
manager=$started
wait_until 10 "the clipboard manager" says manager managing
measure handover "$tool" handover "$work/large"
echo "hand-over of 400 KiB to the clipboard manager: $elapsed_ms ms"
((status == 0)) || fail "the hand-over ended with status $status"
logs handover "handed over" || fail "the hand-over did not report success"
xclip_reads saved clipboard UTF8_STRING || fail "nothing on the clipboard after the hand-over"
same_file "$work/saved.txt" "$work/large" || fail "the manager serves $(stat -c %s "$work/saved.txt") bytes, not the large text"
stop "$manager"

echo "X selections: all checks passed"
