#!/usr/bin/env bash
# A screen with more rows than the terminal has is refused at start (tmux,
# 80 x 25): the message names both sizes, the status is 2 and the terminal
# is as it was. A screen that fits starts.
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
echo "screen_size: ok"
