#!/usr/bin/env bash
# examples/menus in a real terminal (tmux), driven by SGR mouse reports as a
# terminal sends them for clicks: open pull-downs by their titles, highlight
# an item with one click and choose it with a second, dismiss the message
# box with a click, use the colour list, reach every result code by mouse
# and by keys, and end with Esc on the bar.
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

# Every result code, first with the mouse alone, then with the keys alone.
# Title columns and item counts of the bar: Datei, Bearbeiten, Ansicht, Hilfe.
title_col=(1 19 42 62)
item_count=(5 3 11 2)
code_of() { if [ "$2" -le 9 ]; then echo $((($1 + 1) * 10 + $2)); else echo $((($1 + 1) * 100 + $2)); fi; }

# Waits until the pane shows the text followed by a blank or the line's end
# (so that code 31 is not taken for 311).
wait_for_word() {
    for _ in $(seq 100); do
        if tmux capture-pane -p -t "$session" | grep -qE -- "$1( |\$)"; then return 0; fi
        sleep 0.1
    done
    echo "timed out waiting for: $1"
    tmux capture-pane -p -t "$session"
    exit 1
}

# After a choice: the message box shows the code; code 41 first offers the
# colour list, which Esc leaves. `dismiss` is how the box is closed.
after_choice() {
    local code=$1 dismiss=$2
    wait_for_word "Ergebniscode: $code"
    if [ "$code" = 41 ]; then
        $dismiss
        wait_for "Farbe w"
        tmux send-keys -t "$session" Escape
        wait_for "Keine Farbe"
    fi
    $dismiss
    wait_for_word "Letzte Wahl: $code"
}
dismiss_by_click() { click 1 25; }
dismiss_by_key() { tmux send-keys -t "$session" Enter; }

for t in 0 1 2 3; do
    for i in $(seq "${item_count[$t]}"); do
        code=$(code_of "$t" "$i")
        col=$((${title_col[$t]} + 1))
        click "$col" 1
        # The pull-down opens with item 1 highlighted: one click chooses it,
        # any other item takes one click to highlight and one to choose.
        [ "$i" -gt 1 ] && click "$col" $((i + 2))
        click "$col" $((i + 2))
        after_choice "$code" dismiss_by_click
    done
done

current=3  # the bar rests on the title of the last choice
for t in 0 1 2 3; do
    for i in $(seq "${item_count[$t]}"); do
        code=$(code_of "$t" "$i")
        keys=()
        while [ "$current" -lt "$t" ]; do keys+=(Right); current=$((current + 1)); done
        while [ "$current" -gt "$t" ]; do keys+=(Left); current=$((current - 1)); done
        keys+=(Enter)
        for _ in $(seq 2 "$i"); do keys+=(Down); done
        keys+=(Enter)
        tmux send-keys -t "$session" "${keys[@]}"
        after_choice "$code" dismiss_by_key
    done
done

tmux send-keys -t "$session" Escape
wait_for "menus ended with 0"
echo "menus: ok"
