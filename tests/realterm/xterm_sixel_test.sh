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
# The colour (R,G,B) at pixel X Y of the shot, read from its PPM.
colour_at() {
    convert "$work/shot.png" ppm:- 2>/dev/null | python3 -c '
import re, sys
data = sys.stdin.buffer.read()
m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
w, h = int(m.group(1)), int(m.group(2))
pixels = data[m.end():]
if sys.argv[1] == "size":
    print(w, h)
else:
    x, y = int(sys.argv[1]), int(sys.argv[2])
    i = (y * w + x) * 3
    print("%d,%d,%d" % tuple(pixels[i:i + 3]))
' "$1" "$2"
}
# Whether "R,G,B" lies within 3 of the colour given (sixel colours travel in percent).
near() {
    local r g b
    IFS=, read -r r g b <<<"$1"
    [ -n "$b" ] && (( (r - $2) * (r - $2) <= 9 && (g - $3) * (g - $3) <= 9 && (b - $4) * (b - $4) <= 9 ))
}
top="" left="" right=""
for _ in $(seq 100); do
    "$x_window" compare "$window" /nonexistent.png "$work/shot.png" >/dev/null 2>&1
    if [ -s "$work/shot.png" ]; then
        size=$(colour_at size 0)
        w=${size% *} h=${size#* }
        # The top rows are the picture's too: character cells would show
        # the notice there.
        top=$(colour_at $((w / 4)) 2)
        left=$(colour_at $((w / 4)) $((h / 3)))
        right=$(colour_at $((w * 3 / 4)) $((h / 3)))
        near "$top" 170 0 0 && near "$left" 170 0 0 && near "$right" 0 0 170 && break
    fi
    sleep 0.1
done
near "$top" 170 0 0 || fail "the top row is $top, not the picture's red (no sixels?)"
near "$left" 170 0 0 || fail "the left of the picture is $left, not the DAC's red"
near "$right" 0 0 170 || fail "the right of the picture is $right, not the DAC's blue"
echo "  sixels in xterm: red at the left, blue at the right"
xdotool key x
wait "${pids[-1]}"
echo "$name: ok"
