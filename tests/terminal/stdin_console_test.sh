#!/usr/bin/env bash
# Standard input is the DOS console in a terminal (tmux, 80 x 25): a number
# and a word typed for scanf are echoed at the cursor on the PC's screen;
# read(0) never takes the terminal's own bytes, so Ctrl+\ three times still
# ends a program blocked reading standard input; output of another thread
# shows while the main thread waits for a key; and redirection is as on
# DOS: `prog > file` keeps the screen in the terminal and printf in the
# file, `prog < file` reads the file.
name=stdin
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
program="$build/tests/stdin_reader"
[ -x "$program" ] || fail "missing $program"

start env STDIN_READER_CASE=scanf "$program"
wait_for "number?"
send_bytes "4x"
press BSpace
send_bytes "2"
press Enter
wait_for "word?"
[ "$(row 1)" = "number? 42" ] || fail "row 1 is '$(row 1)'"
send_bytes "hello"
press Enter
wait_for "got 2: 42 and 'hello'"
[ "$(row 2)" = "word? hello" ] || fail "row 2 is '$(row 2)'"
press x
wait_for "exit status 0"
expect_terminal_restored

# A program blocked in read(0): what the terminal sends is the host's. The
# terminal's answers (a cursor report the test makes tmux send) and the way
# out reach the host, not the read.
tm kill-server 2>/dev/null || true
start env STDIN_READER_CASE=read "$program"
wait_until "the program does not read" pane_lacks -F "exit status"
sleep 0.3
pane_lacks -F "exit status" || fail "read(0) ended at once"
send_bytes $'\e[5;10R'
press 'C-\' 'C-\' 'C-\'
wait_for "exit status 131"
pane_lacks -F "read " || fail "read(0) got the terminal's bytes"
expect_terminal_restored

# Another thread's printf while the main thread waits in int 16h.
tm kill-server 2>/dev/null || true
start env STDIN_READER_CASE=thread "$program"
wait_for "waiting for a key"
wait_for "from the other thread"
pane_lacks -F "key read" || fail "the key wait ended by itself"
press x
wait_for "done"
press x
wait_for "exit status 0"
expect_terminal_restored

# prog > file: the screen is drawn in the terminal, printf goes to the file,
# standard error (still the terminal) to the screen; the line typed comes
# from the keyboard.
tm kill-server 2>/dev/null || true
start bash -c "STDIN_READER_CASE=redirect $(printf %q "$program") > $(printf %q "$work/out.txt")"
wait_for "drawn on the screen"
wait_for "to standard error"
send_bytes "typed"
press Enter
wait_for "typed"
press x
wait_for "exit status 0"
expect_terminal_restored
[ "$(cat "$work/out.txt")" = "to standard output
read from standard input: 'typed'
done" ] || fail "the file holds: $(cat "$work/out.txt")"
pane_lacks -F "to standard output" || fail "printf reached the screen"

# prog < file: the program reads the file; the screen and the keys stay.
tm kill-server 2>/dev/null || true
printf 'from the file\n' >"$work/in.txt"
start bash -c "STDIN_READER_CASE=redirect $(printf %q "$program") < $(printf %q "$work/in.txt")"
wait_for "read from standard input: 'from the file'"
wait_for "drawn on the screen"
press x
wait_for "exit status 0"
expect_terminal_restored
echo "stdin: ok"
