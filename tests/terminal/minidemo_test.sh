#!/usr/bin/env bash
# minidemo in a real terminal (tmux): a left click (SGR mouse report) opens
# "HALLO" beside the pointer, a key closes it, Esc ends the program with the
# closing line and exit code 0.
set -euo pipefail
build=${1:?usage: minidemo_test.sh BUILD_DIR}
program="$build/demos/minidemo"
[ -x "$program" ] || { echo "missing $program"; exit 1; }
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

session="quorvex-minidemo-$$"
cleanup() { tmux kill-session -t "$session" 2>/dev/null || true; }
trap cleanup EXIT

screen() { tmux capture-pane -p -t "$session"; }

# Waits until the pane shows / no longer shows the text, at most 10 seconds.
wait_for() {
    for _ in $(seq 100); do
        if screen | grep -qF -- "$1"; then return 0; fi
        sleep 0.1
    done
    echo "timed out waiting for: $1"; screen; exit 1
}
wait_gone() {
    for _ in $(seq 100); do
        if ! screen | grep -qF -- "$1"; then return 0; fi
        sleep 0.1
    done
    echo "timed out waiting for this to go: $1"; screen; exit 1
}

# A left click at the 1-based cell (column, row): press and release.
click() {
    tmux send-keys -t "$session" -l $'\e[<0;'"$1;$2"'M'
    tmux send-keys -t "$session" -l $'\e[<0;'"$1;$2"'m'
}

tmux new-session -d -s "$session" -x 80 -y 25 \
    "env QUORVEX_MOUSE=two $program; echo \"minidemo ended with \$?\"; sleep 60"
wait_for "Start Maus-Minidemo (linke Maustaste) - beenden mit ESC"

# A click on row 5 opens the window with its top row there, from column 20.
click 20 5
wait_for "HALLO"
row=$(screen | sed -n 5p)
case "$row" in
    *HALLO*) ;;
    *) echo "HALLO is not on row 5:"; screen; exit 1 ;;
esac
wait_for "Bitte beliebige Taste bet"
tmux send-keys -t "$session" -l "x"
wait_gone "HALLO"

# The key that closed the window did not end the program; Esc does.
tmux send-keys -t "$session" Escape
wait_for "Ende Maus-Minidemo .. DEMO Programm mit QUORVEX Vers. 2.10"
wait_for "minidemo ended with 0"
