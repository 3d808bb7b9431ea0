# Shared by the tests of graphics modes in terminals that show pixels:
# the window's pixels read back (x_window's shot, through its PPM), and the
# wait until the program's mode 13h picture is there (left half red, right
# half blue, the top row the picture's too, not a notice in cells).
# The caller has sourced x_session.sh and set `window`.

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
expect_picture() {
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
    near "$top" 170 0 0 || fail "the top row is $top, not the picture's red (no image, cells?)"
    near "$left" 170 0 0 || fail "the left of the picture is $left, not the DAC's red"
    near "$right" 0 0 170 || fail "the right of the picture is $right, not the DAC's blue"
}
