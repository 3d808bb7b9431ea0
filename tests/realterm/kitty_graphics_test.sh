#!/usr/bin/env bash
# A graphics mode in kitty, which answers its graphics protocol's query:
# the program's mode 13h picture (left half red, right half blue) arrives as
# one image over the terminal, in the DAC's colours.
name=kitty_graphics
set -uo pipefail
here="${BASH_SOURCE[0]%/*}"
source "$here/x_session.sh" || exit 1
need kitty convert
x_window="$build/tests/x_window"
program="$build/tests/graphics_modes"
[ -x "$x_window" ] || skip "this build has no window tools (x_window needs SDL2 and libpng)"
[ -x "$program" ] || fail "missing $program"

start_display
export QUORVEX_HOST=terminal
LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE -o initial_window_width=80c -o initial_window_height=25c \
    -o remember_window_size=no "$program" 13 >"$work/terminal.log" 2>&1 &
pids+=($!)
focus_terminal "${pids[-1]}"
source "$here/graphics_picture.sh"
expect_picture
echo "  kitty's graphics: red at the left, blue at the right"
xdotool key x
wait "${pids[-1]}"
echo "$name: ok"
