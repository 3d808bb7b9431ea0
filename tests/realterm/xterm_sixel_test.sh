#!/usr/bin/env bash
# A graphics mode in xterm as a VT340, which names sixel graphics in its
# device attributes: the program's mode 13h picture (left half red, right
# half blue) arrives as sixels over the terminal, in the DAC's colours.
name=xterm_sixel
set -uo pipefail
here="${BASH_SOURCE[0]%/*}"
source "$here/x_session.sh" || exit 1
need xterm convert
x_window="$build/tests/x_window"
program="$build/tests/graphics_modes"
[ -x "$x_window" ] || skip "this build has no window tools (x_window needs SDL2 and libpng)"
[ -x "$program" ] || fail "missing $program"

start_display
export QUORVEX_HOST=terminal
xterm -ti vt340 -geometry 80x25 -e "$program" 13 >"$work/terminal.log" 2>&1 &
pids+=($!)
focus_terminal "${pids[-1]}"
source "$here/graphics_picture.sh"
expect_picture
echo "  sixels in xterm: red at the left, blue at the right"
xdotool key x
wait "${pids[-1]}"
echo "$name: ok"
