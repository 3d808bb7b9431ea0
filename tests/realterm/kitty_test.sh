#!/usr/bin/env bash
# keylog in kitty on a display of its own: kitty answers the keyboard
# protocol query, so every key comes with its press and release. The table
# of keys as the PC keyboard gives them, the shift-state byte following
# Shift, Ctrl, Alt and Caps Lock held and let go, a click and a motion, and
# after the end kitty is back in its legacy mode (Alt+x is Esc x again).
name=kitty
set -uo pipefail
here="${BASH_SOURCE[0]%/*}"
source "$here/x_session.sh" || exit 1
source "$here/keys_common.sh"
need kitty

start_display
# Software rendering on Xvfb; kitty's own shortcuts (Ctrl+Tab is its next
# tab) are cleared so that every key reaches the program.
LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE -o clear_all_shortcuts=yes -o mouse_hide_wait=0 -o initial_window_width=80c \
    -o initial_window_height=25c -o remember_window_size=no bash -c "$(session_command)" \
    >"$work/terminal.log" 2>&1 &
pids+=($!)
focus_terminal "${pids[-1]}"
wait_log '^ready mouse=1$'
# The push of the keyboard flags follows kitty's answer to the query.
sleep 0.5

echo "$name: keys as measured (scan/char)"
check_keys "$common_keys
ctrl+BackSpace  0E/7F"
check_mouse

# The shift-state byte at 40:17h follows the keys held, with no key typed.
shift_now() { sed -n 's/^shift //p' "$log" | tail -1; }
expect_shift() {  # mask, wanted value of those bits, what
    local v
    for _ in $(seq 100); do
        v=$(shift_now)
        [ -n "$v" ] && [ $((0x$v & $1)) -eq $(($2)) ] && return 0
        sleep 0.02
    done
    fail "shift byte $v after $3, want bits $(printf %02X $(($1))) = $(printf %02X $(($2)))"
}
xdotool keydown Shift_L;   expect_shift 0x03 0x02 "left Shift down"
xdotool keydown Control_R; expect_shift 0x0F 0x06 "right Ctrl down"
xdotool keyup Shift_L;     expect_shift 0x0F 0x04 "left Shift up"
xdotool keyup Control_R;   expect_shift 0x0F 0x00 "right Ctrl up"
xdotool keydown Alt_L;     expect_shift 0x0F 0x08 "left Alt down"
xdotool keyup Alt_L;       expect_shift 0x0F 0x00 "left Alt up"
xdotool key Caps_Lock;     expect_shift 0x40 0x40 "Caps Lock on"
xdotool key Caps_Lock;     expect_shift 0x40 0x00 "Caps Lock off"
echo "  shift byte followed left Shift, right Ctrl, left Alt, Caps Lock"

finish_and_type_after z alt+x
[ "$after" == 'z^[x$' ] || fail "after the end kitty gives '$after', want 'z^[x\$'"
echo "  after the end: z Alt+x give '$after' (legacy mode)"
echo "$name: ok"
