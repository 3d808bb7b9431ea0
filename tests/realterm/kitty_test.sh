#!/usr/bin/env bash
# keylog in kitty on a display of its own: kitty answers the keyboard
# protocol query, so every key comes with its press and release. The
# reference keys and the longer table of keys as the PC keyboard gives
# them, the shift-state byte following Shift, Ctrl, Alt and Caps Lock held
# and let go, a click and a motion, and after the end kitty sends what it
# sent before (its legacy mode: Alt+x is Esc x again).
name=kitty
set -uo pipefail
here="${BASH_SOURCE[0]%/*}"
source "$here/x_session.sh" || exit 1
source "$here/keys_common.sh"
source "$here/reference_keys.sh"
source "$here/terminal_harness.sh"
need kitty

# Ctrl+Tab is kitty's next tab: its shortcuts are cleared. Software
# rendering on Xvfb.
freed=ctrl+Tab
launch() {
    LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE -o clear_all_shortcuts=yes -o mouse_hide_wait=0 \
        -o initial_window_width=80c -o initial_window_height=25c -o remember_window_size=no \
        bash -c "$1" >"$work/terminal.log" 2>&1 &
    term_pid=$!
}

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

kitty_checks() {
    echo "$name: keys as measured (scan/char)"
    check_keys "$common_keys
ctrl+BackSpace  0E/7F"
    check_mouse
    xdotool keydown Shift_L;   expect_shift 0x03 0x02 "left Shift down"
    xdotool keydown Control_R; expect_shift 0x0F 0x06 "right Ctrl down"
    xdotool keyup Shift_L;     expect_shift 0x0F 0x04 "left Shift up"
    xdotool keyup Control_R;   expect_shift 0x0F 0x00 "right Ctrl up"
    xdotool keydown Alt_L;     expect_shift 0x0F 0x08 "left Alt down"
    xdotool keyup Alt_L;       expect_shift 0x0F 0x00 "left Alt up"
    xdotool key Caps_Lock;     expect_shift 0x40 0x40 "Caps Lock on"
    xdotool key Caps_Lock;     expect_shift 0x40 0x00 "Caps Lock off"
    echo "  shift byte followed left Shift, right Ctrl, left Alt, Caps Lock"
}
extra_checks=kitty_checks
run_terminal
