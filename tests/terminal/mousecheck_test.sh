#!/usr/bin/env bash
# mousecheck in a real terminal (tmux): the driver report, the status line
# following the pointer (SGR motion reports) and a held button, and a key
# that ends the program with exit code 0.
set -euo pipefail
build=${1:?usage: mousecheck_test.sh BUILD_DIR}
program="$build/demos/mousecheck"
[ -x "$program" ] || { echo "missing $program"; exit 1; }
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

session="quorvex-mousecheck-$$"
cleanup() { tmux kill-session -t "$session" 2>/dev/null || true; }
trap cleanup EXIT

screen() { tmux capture-pane -p -t "$session"; }

# Waits until the pane shows the text (fixed string), at most 10 seconds.
wait_for() {
    for _ in $(seq 100); do
        if screen | grep -qF -- "$1"; then return 0; fi
        sleep 0.1
    done
    echo "timed out waiting for: $1"; screen; exit 1
}

tmux new-session -d -s "$session" -x 80 -y 25 \
    "env QUORVEX_MOUSE=three QUORVEX_MOUSE_TYPE=serial QUORVEX_MOUSE_IRQ=4 $program; echo \"mousecheck ended with \$?\"; sleep 60"
wait_for "QUORVEX MOUSE KIT       Version 1.00"
wait_for " Mouse Systems / Logitech Mouse found "
wait_for " Mouse Interrupt : IRQ4   Mouse Type : Serial"
wait_for " -- Hit any key to stop --"

# Motion without a button (SGR button code 35), then the middle button held.
tmux send-keys -t "$session" -l $'\e[<35;10;5M'
wait_for "Last Status : X:10 / Y:5   Left:0  Middle:0  Right:0"
tmux send-keys -t "$session" -l $'\e[<1;10;5M'
wait_for "Last Status : X:10 / Y:5   Left:0  Middle:4  Right:0"
tmux send-keys -t "$session" -l $'\e[<1;10;5m'
tmux send-keys -t "$session" -l $'\e[<35;9;5M'
wait_for "Last Status : X:9 / Y:5   Left:0  Middle:0  Right:0"

tmux send-keys -t "$session" -l "q"
wait_for "mousecheck ended with 0"
