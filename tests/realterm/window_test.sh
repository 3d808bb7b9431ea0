#!/usr/bin/env bash
# The window host (QUORVEX_HOST=window) on a display of its own, driven by
# real X key and mouse events (xdotool): the keys no terminal can give with
# the codes the PC's BIOS stores, the shift bytes with Alt held and Caps
# Lock (and its light), a click and a motion, the program ended by closing
# the window as by a hang-up, and a picture of the window equal, pixel for
# pixel, to the headless host's picture of the same screen.
name=window
set -uo pipefail
here="${BASH_SOURCE[0]%/*}"
source "$here/x_session.sh" || exit 1
# What SDL keeps for the life of the process is not the program's leak.
export LSAN_OPTIONS="suppressions=$(cd "$here" && pwd)/sdl.lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
x_window="$build/tests/x_window"
minidemo="$build/demos/minidemo"
[ -x "$x_window" ] || skip "this build has no window host (SDL2 was missing) or no pictures to compare it with (libpng)"

start_display
export QUORVEX_HOST=window QUORVEX_WINDOW_SCALE=1 QUORVEX_SOUND=off
"$keylog" "$log" 2>"$work/terminal.log" &
pids+=($!)
keylog_pid=${pids[-1]}
focus_terminal "$keylog_pid"
wait_log '^ready mouse=1$'
sleep 0.3

echo "$name: keys as measured (scan/char)"
check_keys '
ctrl+Tab          94/00
ctrl+Return       1C/0A
alt+Return        1C/00
KP_Add            4E/2B
KP_Divide         E0/2F
KP_Enter          E0/0D
ctrl+KP_Enter     E0/0A
alt+KP_Enter      A6/00
ctrl+KP_Add       90/00
KP_Multiply       37/2A
alt+KP_Multiply   37/00
KP_Subtract       4A/2D
ctrl+BackSpace    0E/7F
BackSpace         0E/08
alt+BackSpace     0E/00
ctrl+Print        72/00
ctrl+Pause        00/00
Left              4B/E0
ctrl+Left         73/E0
shift+Delete      53/E0
alt+Up            98/00
KP_Left           4B/00
KP_Begin          4C/00
ctrl+KP_Left      73/00
a                 1E/61
shift+a           1E/41
ctrl+a            1E/01
alt+x             2D/00
ctrl+2            03/00
ctrl+6            07/1E
ctrl+minus        0C/1F
ctrl+bracketleft  1A/1B
alt+bracketleft   1A/00
alt+semicolon     27/00
Escape            01/1B
alt+Escape        01/00
Tab               0F/09
shift+Tab         0F/00
alt+Tab           A5/00
F1                3B/00
shift+F5          58/00
alt+F3            6A/00
F11               85/00
ctrl+F12          8A/00
grave             29/60
shift+1           02/21
alt+1             78/00
space             39/20
'

# The shift bytes follow the keys held: Alt alone sets 40:17h bit 3 and
# 40:18h bit 1 (left Alt) while it is down.
line=$(wc -l < "$log")
xdotool keydown Alt_L
wait_log '^held 02$'
tail -n +$((line + 1)) "$log" | grep -q '^shift 08$' || fail "Alt held: no 'shift 08'"
xdotool keyup Alt_L
wait_log '^shift 00$'
echo "  Alt held: shift 08, held 02; let go: shift 00"
# Caps Lock: bit 6 of 40:17h and its light (40:97h bit 2); the letters are capitals.
line=$(wc -l < "$log")
xdotool key Caps_Lock
wait_log '^lights 04$'
tail -n +$((line + 1)) "$log" | grep -q '^shift 40$' || fail "Caps Lock: no 'shift 40'"
# (Typed without --clearmodifiers, which would let Caps Lock go first.)
line=$(($(wc -l < "$log") + 1))
xdotool key a shift+a
for _ in $(seq 150); do [ "$(keys_since "$line" | wc -l)" -ge 2 ] && break; sleep 0.02; done
got=$(keys_since "$line" | tr '\n' ' ')
[ "$got" == "1E/41 1E/61 " ] || fail "with Caps Lock a and Shift+a give '$got', want '1E/41 1E/61'"
xdotool key Caps_Lock
wait_log '^lights 00$'
echo "  Caps Lock: shift 40 and lights 04, capitals; again: lights 00"
# Num Lock: the keypad gives digits.
xdotool key Num_Lock
wait_log '^lights 02$'
check_keys '
KP_Left           4B/34
'
xdotool key Num_Lock
check_mouse

# Closing the window is the hang-up: the program ends as on SIGHUP.
"$x_window" close "$window" || fail "the window cannot be asked to close"
wait "$keylog_pid"
status=$?
[ "$status" -eq 129 ] || fail "closing the window ended keylog with status $status, not 129 (SIGHUP)"
grep -q '^end$' "$log" && fail "keylog ended by itself"
echo "  closing the window: status 129 (SIGHUP)"

# The same screen in the window and in the headless host's picture: the
# mini demo's window opened by a click on its button.
QUORVEX_HOST=headless QUORVEX_SCRIPT=<(printf 'click 41 7\npng %s\n' "$work/headless.png") \
    "$minidemo" >/dev/null 2>&1
[ -s "$work/headless.png" ] || fail "the headless host wrote no picture"
"$minidemo" 2>"$work/terminal.log" &
pids+=($!)
focus_terminal "${pids[-1]}"
sleep 0.5
xdotool mousemove --window "$window" $((40 * 9 + 4)) $((6 * 16 + 8)) click 1
same=""
for _ in $(seq 100); do
    same=$("$x_window" compare "$window" "$work/headless.png" "$work/window.png") && break
    sleep 0.1
done
[[ "$same" == same* ]] || fail "the window differs from the headless picture: $same"
echo "  the window's picture equals the headless host's: $same"
[ -n "${QUORVEX_WINDOW_PICTURE:-}" ] && cp "$work/window.png" "$QUORVEX_WINDOW_PICTURE"
xdotool key Return Escape
echo "$name: ok"
