#!/usr/bin/env bash
# Standard output is the DOS console (tmux, 80 x 25): a program's printf and
# write(1) land on the PC's screen at the cursor, from the top-left cell of
# the empty screen on, and show once the program waits; text printed before
# a spell of computing shows too. After a crash the console's last lines
# are written again below the program's screen, readable in the restored
# terminal.
name=console
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
program="$build/tests/console_writer"
[ -x "$program" ] || fail "missing $program"

start env CONSOLE_WRITER_CASE=spin "$program"
wait_for "first line"
[ "$(row 1)" = "first line" ] || fail "the text is not at the start cell: '$(row 1)'"
press x
wait_for "second line"
[ "$(row 2)" = "second line" ] || fail "row 2 is '$(row 2)'"
wait_for "third line"
[ "$(row 3)" = "third line" ] || fail "row 3 is '$(row 3)'"
wait_for "done computing"
[ "$(row 4)" = "done computing" ] || fail "row 4 is '$(row 4)'"
press x
wait_for "exit status 0"
expect_terminal_restored
[ "$(row 1)" = "first line" ] || fail "the program's screen is gone"

tm kill-server 2>/dev/null || true
start env CONSOLE_WRITER_CASE=abort "$program"
wait_for "exit status 134"
expect_terminal_restored
# Written again after the terminal came back: each line starts in column 1.
[ "$(pane | grep -cx 'fatal: the disk is on fire')" -ge 1 ] || fail "the crash's message is not on a line of its own"
echo "console: ok"
