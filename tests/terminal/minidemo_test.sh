#!/usr/bin/env bash
# minidemo in a real terminal (tmux, 80 x 25): a click, sent as the
# terminal's SGR mouse report, opens the "HALLO" window at the pointer; a
# key closes it; Ctrl+C is only a key; a resize redraws; Esc ends the program
# with its closing line, and the terminal is back in its normal modes.
name=minidemo
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
program="$build/demos/minidemo"
[ -x "$program" ] || fail "missing $program"

prompt="Start Maus-Minidemo (linke Maustaste) - beenden mit ESC"
closing="Ende Maus-Minidemo .. DEMO Programm mit QUORVEX Vers. 2.10"

start "$program"
wait_for "$prompt"
[ "$(row 1)" = "$prompt" ] || fail "the prompt is not at the start cell: '$(row 1)'"
# Running: mouse reporting with SGR encoding, cursor hidden (cur_shape 0), no autowrap.
[ "$(modes)" = "1 1 0 0 0" ] || fail "pane modes while running: $(modes) (want 1 1 0 0 0)"

# A click at column 30, row 10: the window has the corners (30,10) and
# (68,13), so its frame takes columns 30 to 67 and the shadow column 68.
click 30 10
wait_for "HALLO"
expect_cell 30 10 "┌╔╒╓"
expect_cell 67 10 "┐╗╕╖"
expect_cell 30 13 "└╚╘╙"
expect_cell 67 13 "┘╝╛╜"
for r in 11 12; do
    expect_cell 30 $r "│║"
    expect_cell 67 $r "│║"
done
[[ "$(row 10)" == *HALLO* ]] || fail "no title on row 10"
title_row=$(row 10)
title_col=${title_row%%HALLO*}
[ ${#title_col} -gt 29 ] && [ ${#title_col} -lt 62 ] || fail "title outside the frame: column $((${#title_col} + 1))"
text_row=$(row 11)
[ "${text_row:30:34}" = "Bitte beliebige Taste betätigen .." ] || fail "row 11 columns 31-64: '${text_row:30:34}'"
expect_cell 29 10 " "
expect_cell 68 11 " "

# Any key closes it; the prompt is still there.
press x
wait_gone "HALLO"
wait_gone "Bitte beliebige"
[ "$(row 1)" = "$prompt" ] || fail "the prompt changed: '$(row 1)'"

# A click near the bottom right: the window moves left and up to (40,21)-(78,24).
click 75 25
wait_for "HALLO"
expect_cell 40 21 "┌╔╒╓"
expect_cell 77 24 "┘╝╛╜"
press Escape  # closes only the window
wait_gone "HALLO"
sleep 0.3
pane | grep -qF "exit status" && fail "Esc in the window ended the program"

# Ctrl+C and Ctrl+Z are keys like any other.
press C-c C-z
sleep 0.3
pane | grep -qF "exit status" && fail "Ctrl+C ended the program"

# A smaller terminal: what fits is drawn, nothing breaks; then back.
tm resize-window -t t -x 40 -y 12
sleep 0.3
[ "$(row 1)" = "$(printf '%s' "${prompt:0:40}" | sed 's/ *$//')" ] || fail "after shrinking row 1 is '$(row 1)'"
tm resize-window -t t -x 80 -y 25
sleep 0.3
[ "$(row 1)" = "$prompt" ] || fail "after growing row 1 is '$(row 1)'"

# Esc ends it: the closing line covers the prompt at the start cell, the shell goes on below.
press Escape
wait_for "exit status 0"
[ "$(row 1)" = "$closing" ] || fail "row 1 is '$(row 1)', want the closing line"
# Below it the notice of the terminal that was smaller for a while (two
# rows at 80 columns), then the shell.
[ "$(row 2)$(row 3)" = "quorvex: the terminal became 40x12, smaller than the PC's 80x25 screen: what lay beyond it was not shown while it was smaller" ] ||
    fail "row 2 is '$(row 2)', want the notice of the smaller terminal"
[ "$(row 4)" = "exit status 0" ] || fail "the shell did not go on below the program: '$(row 4)'"
expect_terminal_restored
echo "minidemo: ok"
