#!/usr/bin/env bash
# A terminal without UTF-8 (the C locale): examples/menus draws its frames
# with the terminal's line drawing set and its German letters as plain
# ASCII, never as UTF-8 bytes read one by one (no "Ã¼" for "ü").
name=charset
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
program="$build/examples/menus"
[ -x "$program" ] || fail "missing $program"

start env LC_ALL=C LANG=C "$program"
wait_for "Esc auf der Menuleiste"
# The bar's pull-down opened: its frame comes from the line drawing set
# (tmux shows the shift into it, SO, before the frame's l, q, k, x).
press Down
wait_for "Speichern unter"
pane_escaped() { tm capture-pane -p -e -t t; }
pane_escaped | grep -q $'\x0elqqqq' || fail "the frame's top is not line drawing"
pane_escaped | grep -q $'\x0ex' || fail "the frame's sides are not line drawing"
pane_has "Offnen" || fail "no plain O for the umlaut"
if pane | grep -q "Ã"; then fail "UTF-8 bytes shown as Latin-1"; fi
press Escape
sleep 0.1  # two Esc keys, not Esc Esc at once (which is Alt+Esc)
press Escape
wait_for "exit status 0"
