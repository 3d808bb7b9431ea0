#!/usr/bin/env bash
# Text modes in a real terminal (tmux): a 40-column mode fills the 80
# columns with two terminal columns a cell, lines stay unbroken and a click
# counts in the program's own cells; 50 rows in a 25-row terminal show a
# notice naming both sizes on the last row, and all 50 rows once the
# terminal has them.
name=text_modes
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
program="$build/tests/text_modes"
[ -x "$program" ] || fail "missing $program"

start "$program" c40
wait_for "M O D E   4 0 x 2 5"
expect_cell 79 1 "E"
[ "$(row 2)" = "$(printf '─%.0s' $(seq 80))" ] || fail "row 2 is not one line across: $(row 2)"
expect_cell 1 25 "B"
# Terminal columns 21 and 22 are the program's column 11.
click 22 10
wait_for "C L I C K S   1   A T   1 1"
press Escape
wait_for "exit status 0"
expect_terminal_restored

tm kill-server 2>/dev/null || true
start "$program" font8
wait_for "MODE 80x50"
wait_for "Screen cut: it needs 80x50, the terminal is 80x25"
pane | sed -n 25p | grep -qF "Screen cut" || fail "the notice is not on the last row"
tm resize-window -t t -x 80 -y 50
wait_gone "Screen cut"
wait_until "row 50 is not shown" bash -c '[ "$(tmux -L '"$socket"' -f /dev/null capture-pane -p -t t | sed -n 50p)" = B ]'
press Escape
wait_for "exit status 0"
echo "text_modes: ok"
