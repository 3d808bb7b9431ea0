#!/usr/bin/env bash
# Standard output is the DOS console (tmux, 80 x 25): a program's printf and
# write(1) land on the PC's screen at the cursor, from the top-left cell of
# the empty screen on, and show once the program waits; text printed before
# a spell of computing shows during it, as does a C program's store through
# a far pointer into video memory. After a crash the console's last lines
# are written again below the program's screen, readable in the restored
# terminal.
name=console
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
program="$build/tests/console_writer"
[ -x "$program" ] || fail "missing $program"
far_spinner="$build/tests/far_spinner"
[ -x "$far_spinner" ] || fail "missing $far_spinner"

# Waits until the pane shows TEXT while it does not show LATER yet (what the
# program does only after its computing): seen_before TEXT LATER.
seen_before() {
    wait_for "$1"
    pane_lacks -F -- "$2" || fail "'$1' showed only once the computing was over"
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

start env CONSOLE_WRITER_CASE=spin "$program"
wait_for "first line"
[ "$(row 1)" = "first line" ] || fail "the text is not at the start cell: '$(row 1)'"
press x
# printf and write(1) before 3 seconds of computing without calling the PC:
# the render thread takes them onto the screen while the program computes,
# a line's start still in stdout's buffer too.
seen_before "second line" "done computing"
seen_before "third line" "done computing"
seen_before "please wait" "done computing"
[ "$(row 2)" = "second line" ] || fail "row 2 is '$(row 2)'"
[ "$(row 3)" = "third line" ] || fail "row 3 is '$(row 3)'"
wait_for "done computing"
[ "$(row 4)" = "please wait done computing" ] || fail "row 4 is '$(row 4)'"
press x
wait_for "exit status 0"
expect_terminal_restored
[ "$(row 1)" = "first line" ] || fail "the program's screen is gone"

# A C program's stores through MK_FP(0xB800, 0) and the far constant
# 0xB8000000L (a second mapping of the same memory), then 3 seconds of
# computing: the pane shows them at once, not when the computing is over.
# Under ThreadSanitizer its own far-pointer stores are let through (see the file).
tm kill-server 2>/dev/null || true
start env TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}suppressions=${BASH_SOURCE[0]%/*}/far_spinner.tsan.supp" "$far_spinner"
wait_for "waiting"
pressed=$(now_ms)
press x
seen_before "far store" "computed"
took=$(($(now_ms) - pressed))
# (Generous for a loaded machine under ThreadSanitizer; the bench measures the delay.)
[ "$took" -lt 2000 ] || fail "the far store took $took ms to show"
[ "$(row 2)" = "far store" ] || fail "row 2 is '$(row 2)'"
wait_for "computed"
press x
wait_for "exit status 0"
expect_terminal_restored

tm kill-server 2>/dev/null || true
start env CONSOLE_WRITER_CASE=abort "$program"
wait_for "exit status 134"
expect_terminal_restored
# Written again after the terminal came back: each line starts in column 1.
[ "$(pane | grep -cx 'fatal: the disk is on fire')" -ge 1 ] || fail "the crash's message is not on a line of its own"
echo "console: ok"
