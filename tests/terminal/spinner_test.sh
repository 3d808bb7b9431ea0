#!/usr/bin/env bash
# A program that draws a window and then computes for three seconds without
# calling the PC (tmux, 80 x 25): the window, and the tick counter it writes
# straight into video memory, are in the pane while it computes, as a
# display adapter shows them.
name=spinner
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
program="$build/tests/spinner"
[ -x "$program" ] || fail "missing $program"

start "$program"
wait_for "Computing..."
# The counter changes every 100 ms, faster than a loaded machine may look
# at the pane: wait for any value from 3 on, and later from 10 on.
wait_until "timed out waiting for a tick count of 3 or more" pane_has -E -- "Ticks: 00(0[3-9]|[1-9][0-9])"
pane | grep -qF "Done." && fail "the window showed only after the computing"
# The counter moves on while the program still computes.
wait_until "timed out waiting for a tick count of 10 or more" pane_has -E -- "Ticks: 00[1-9][0-9]"
pane | grep -qF "exit status" && fail "the counter showed only at the end"
wait_for "Done."
wait_for "exit status 0"
echo "spinner: ok"
