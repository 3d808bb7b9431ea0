#!/usr/bin/env bash
# Graphics modes in a terminal that shows only cells (tmux): a one-line
# notice names the window host, the picture fills the other rows in half
# blocks in the pixels' colours (the left half red, the right half blue),
# a click counts at the pixel in the middle of its cell, and the text mode
# comes back whole after it.
name=graphics_cells
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
program="$build/tests/graphics_modes"
[ -x "$program" ] || fail "missing $program"

# Row 10 begins in red and ends in blue.
halves_coloured() {
    local line left
    line=$(tm capture-pane -p -e -t t | sed -n 10p)
    left=${line%%▀*}
    case "$left" in *'38;2;170;0;0'*|*'38;5;124'*) ;; *) return 1 ;; esac
    case "${line#"$left"}" in *'38;2;0;0;170'*|*'38;5;19'*) return 0 ;; *) return 1 ;; esac
}

# Terminal cell (21, 13) is the middle of the picture's cell 20 across, 11
# down of 80 x 24: pixel 164 across, 191 down of 640 x 400 (mode 13h's line
# 95) or 230 of 480 (mode 12h).
declare -A mouse_at=([13]="mouse 164 95" [12]="mouse 164 230")
for mode in 13 12; do
    tm kill-server 2>/dev/null || true
    start "$program" "$mode"
    wait_for "graphics mode ${mode}h"
    wait_for "QUORVEX_HOST=window shows pixels"
    row 1 | grep -qF "graphics mode ${mode}h" || fail "the notice is not on the first row"
    # Every picture row is 80 half blocks.
    [ "$(row 2)" = "$(printf '▀%.0s' $(seq 80))" ] || fail "row 2 is not half blocks: $(row 2)"
    [ "$(row 25)" = "$(printf '▀%.0s' $(seq 80))" ] || fail "row 25 is not half blocks: $(row 25)"
    # Colours: the left half is the DAC's red, the right half its blue, in
    # whichever colour form the terminal was given (24-bit or the cube);
    # the program draws them after its mode set cleared the screen.
    wait_until "the left half is not red, the right half not blue" halves_coloured
    click 21 13
    sleep 0.3
    press x
    wait_for "back in text"
    wait_for "${mouse_at[$mode]}"
    wait_gone "graphics mode"
    wait_for "exit status 0"
done
echo "graphics_cells: ok"
