#!/usr/bin/env bash
# examples/menus in a real terminal (tmux), driven by SGR mouse reports as a
# terminal sends them for clicks: open pull-downs by their titles, highlight
# an item with one click and choose it with a second, dismiss the message
# box with a click, use the colour list, and end with Esc on the bar.
set -euo pipefail
build=${1:?usage: menus_test.sh BUILD_DIR}
program="$build/examples/menus"
[ -x "$program" ] || { echo "missing $program"; exit 1; }
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

session="quorvex-menus-$$"
cleanup() { tmux kill-session -t "$session" 2>/dev/null || true; }
trap cleanup EXIT

# Waits until the pane shows the text (fixed string), at most 10 seconds.
wait_for() {
    for _ in $(seq 100); do
        if tmux capture-pane -p -t "$session" | grep -qF -- "$1"; then return 0; fi
        sleep 0.1
    done
    echo "timed out waiting for: $1"
    tmux capture-pane -p -t "$session"
    exit 1
}

# A left click at the 1-based cell (column, row): press and release as SGR
# reports, then a moment for the program to read the keys the click placed.
click() {
    tmux send-keys -t "$session" -l $'\e[<0;'"$1;$2"'M'
    tmux send-keys -t "$session" -l $'\e[<0;'"$1;$2"'m'
    sleep 0.3
}

tmux new-session -d -s "$session" -x 80 -y 25 \
    "env QUORVEX_MOUSE=two $program; echo \"menus ended with \$?\"; sleep 60"
wait_for "Esc auf der Men"

# "Ansicht" (column 42): item 4 by two clicks on its row, then the bottom
# line dismisses the box.
click 44 1
wait_for "Zeilennummern"
click 44 6
click 44 6
wait_for "Ergebniscode: 34"
click 1 25
wait_for "Letzte Wahl: 34"

# Item 11 of "Ansicht": a three-digit code.
click 44 1
wait_for "Zeichensatz 437"
click 44 13
click 44 13
wait_for "Ergebniscode: 311"
click 1 25
wait_for "Letzte Wahl: 311"

# "Hilfe" (column 62): item 1 is highlighted when the pull-down opens, so one
# click chooses it; then the colour list takes the keys.
click 63 1
wait_for "Auswahlliste"
click 63 3
wait_for "Ergebniscode: 41"
click 1 25
wait_for "Farbe w"
tmux send-keys -t "$session" Down Enter
wait_for "Farbe: Gr"
tmux send-keys -t "$session" Enter

# Back to "Datei" (column 1), its last item.
click 2 1
wait_for "Speichern unter"
click 2 7
click 2 7
wait_for "Ergebniscode: 15"
tmux send-keys -t "$session" Enter
wait_for "Letzte Wahl: 15"

tmux send-keys -t "$session" Escape
wait_for "menus ended with 0"
echo "menus: ok"
