#!/usr/bin/env bash
# A screen with more rows than the terminal has is refused at start (tmux,
# 80 x 25): the message names both sizes, the status is 2 and the terminal
# is as it was. A screen that fits starts. A terminal smaller than 80 x 25,
# or one made smaller while the program runs, is named once with both sizes
# after the program's end.
name=screen_size
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
program="$build/demos/minidemo"
[ -x "$program" ] || fail "missing $program"

for rows in 43 50; do
    tm kill-server 2>/dev/null || true
    start env QUORVEX_SCREEN=80x$rows "$program"
    wait_for "exit status 2"
    pane | grep -qF "quorvex: QUORVEX_SCREEN=80x$rows needs $rows rows, but this terminal is 80x25" ||
        fail "80x$rows: no message naming both sizes"
    expect_terminal_restored
done

tm kill-server 2>/dev/null || true
start env QUORVEX_SCREEN=80x25 "$program"
wait_for "Start Maus-Minidemo"
press Escape
wait_for "exit status 0"
pane_lacks -F "smaller than the PC" || fail "a notice for a terminal that holds the screen"

# Smaller at start: the PC boots with the terminal's size, and says so.
tm kill-server 2>/dev/null || true
pane_cols=60 pane_rows=20 start "$program"
wait_for "Start Maus"
press Escape
wait_for "exit status 0"
pane | tr -d '\n' | grep -qF "this terminal is 60x20, smaller than the PC's 80x25 screen" ||
    fail "no notice for the smaller terminal"

# Made smaller while running: the cut is named.
tm kill-server 2>/dev/null || true
start "$program"
wait_for "Start Maus-Minidemo"
tm resize-window -t t -x 70 -y 25
# A click opens a window: a frame drawn after the terminal became smaller.
click 10 5
wait_for "HALLO"
press x
press Escape
wait_for "exit status 0"
[ "$(pane | tr -d '\n' | grep -o "smaller than the PC" | wc -l)" = 1 ] || fail "the notice is not there once"
pane | tr -d '\n' | grep -qF "the terminal became 70x25, smaller than the PC's 80x25 screen" || fail "no notice for the cut"
echo "screen_size: ok"
