#!/usr/bin/env bash
# mousecheck in a real terminal (tmux, 80 x 25): the driver report, then the
# status line follows the pointer and the buttons, sent as the terminal's SGR
# and X10 mouse reports; a key ends it and the terminal is back in its modes.
name=mousecheck
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
program="$build/demos/mousecheck"
[ -x "$program" ] || fail "missing $program"

start "$program"
wait_for "-- Hit any key to stop --"
wait_for "Last Status"
[[ "$(row 1)" == *"QUORVEX MOUSE KIT       Version 1.00"* ]] || fail "no title on row 1"
[[ "$(row 8)" == *"Mouse Driver found - 2 Button"* ]] || fail "no class line on row 8"

status_row() { row 13; }
expect_status() {  # the status line on row 13, waited for
    for _ in $(seq 100); do
        if [[ "$(status_row)" == *"$1"* ]]; then return 0; fi
        sleep 0.05
    done
    fail "status line is '$(status_row)', want '$1'"
}

move_to 30 12
expect_status "Last Status : X:30 / Y:12   Left:0  Middle:0  Right:0"
mouse_press 0 30 12
expect_status "X:30 / Y:12   Left:1  Middle:0  Right:0"
mouse_press 2 30 12
expect_status "Left:1  Middle:0  Right:2"
mouse_release 0 30 12
expect_status "Left:0  Middle:0  Right:2"
mouse_release 2 30 12
mouse_press 1 31 12
expect_status "X:31 / Y:12   Left:0  Middle:4  Right:0"
mouse_release 1 31 12
expect_status "X:31 / Y:12   Left:0  Middle:0  Right:0"
# A drag: motion with the left button held.
mouse_press 0 31 12
mouse_press 32 45 17
expect_status "X:45 / Y:17   Left:1"
mouse_release 0 45 17
move_to 9 3
# From X:45 to X:9 the line gets shorter; its trailing blanks wipe the rest.
expect_status "Last Status : X:9 / Y:3   Left:0  Middle:0  Right:0"
[[ "$(status_row)" =~ ^"    │ Last Status : X:9 / Y:3   Left:0  Middle:0  Right:0"\ +"│"$ ]] ||
    fail "leftovers on the status line: '$(status_row)'"
# The X10 encoding, for terminals without SGR reports: motion to (70, 20).
send_bytes $'\e[M'"$(printf "\\x$(printf %x $((32 + 35)))\\x$(printf %x $((32 + 70)))\\x$(printf %x $((32 + 20)))")"
expect_status "X:70 / Y:20   Left:0"
# The far corner of the screen.
move_to 80 25
expect_status "X:80 / Y:25 "

# A key ends it; the window and the bars stay on the screen.
press q
wait_for "exit status 0"
pane | grep -qF -- "-- Hit any key to stop --" || fail "the window is gone after the end"
expect_terminal_restored
echo "mousecheck: ok"
