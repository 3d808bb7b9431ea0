#!/usr/bin/env bash
# examples/menus in a real terminal (tmux), driven by SGR mouse reports as a
# terminal sends them for clicks: open pull-downs by their titles, highlight
# an item with one click and choose it with a second, dismiss the message
# box with a click, use the colour list, reach every result code by mouse
# and by keys, and end with Esc on the bar.
name=menus
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
program="$build/examples/menus"
[ -x "$program" ] || fail "missing $program"

start env QUORVEX_MOUSE=two "$program"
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
press Down Enter
wait_for "Farbe: Gr"
press Enter

# Back to "Datei" (column 1), its last item.
click 2 1
wait_for "Speichern unter"
click 2 7
click 2 7
wait_for "Ergebniscode: 15"
press Enter
wait_for "Letzte Wahl: 15"

# Every result code, first with the mouse alone, then with the keys alone.
# Title columns and item counts of the bar: Datei, Bearbeiten, Ansicht, Hilfe.
title_col=(1 19 42 62)
item_count=(5 3 11 2)
code_of() { if [ "$2" -le 9 ]; then echo $((($1 + 1) * 10 + $2)); else echo $((($1 + 1) * 100 + $2)); fi; }

# After a choice: the message box shows the code; code 41 first offers the
# colour list, which Esc leaves. `dismiss` is how the box is closed.
after_choice() {
    local code=$1 dismiss=$2
    wait_for_word "Ergebniscode: $code"
    if [ "$code" = 41 ]; then
        $dismiss
        wait_for "Farbe w"
        press Escape
        wait_for "Keine Farbe"
    fi
    $dismiss
    wait_for_word "Letzte Wahl: $code"
}
dismiss_by_click() { click 1 25; }
dismiss_by_key() { press Enter; }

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
        press "${keys[@]}"
        after_choice "$code" dismiss_by_key
    done
done

press Escape
wait_for "exit status 0"
expect_terminal_restored
echo "menus: ok"
