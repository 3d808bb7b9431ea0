#!/usr/bin/env bash
# keylog in xterm on a display of its own: the reference keys and the
# longer table of keys as the PC keyboard gives them (xterm tells its
# modes, so Alt sends Esc and modifyOtherKeys level 2 are asked for, and
# its Ctrl+Backspace, BS where Backspace is DEL, is told apart), a click
# and a motion, and after the end xterm sends what it sent before (Alt
# sets the eighth bit again, Ctrl+Tab is a plain Tab).
name=xterm
set -uo pipefail
here="${BASH_SOURCE[0]%/*}"
source "$here/x_session.sh" || exit 1
source "$here/keys_common.sh"
source "$here/reference_keys.sh"
source "$here/terminal_harness.sh"
need xterm

# Alt+Enter is xterm's full-screen key unless that translation is left out.
freed=alt+Return
launch() {
    xterm -geometry 80x25 -xrm 'XTerm*omitTranslation: fullscreen' -e bash -c "$1" >"$work/terminal.log" 2>&1 &
    term_pid=$!
}

xterm_checks() {
    echo "$name: keys as measured (scan/char)"
    check_keys "$common_keys
ctrl+BackSpace  0E/7F"
    check_mouse
    # Without the kitty protocol the shift byte follows the keys only: Shift
    # held alone leaves it as it is.
    local line
    line=$(wc -l < "$log")
    xdotool keydown Shift_L; sleep 0.3; xdotool keyup Shift_L
    tail -n +$((line + 1)) "$log" | grep -q '^shift' && fail "the shift byte changed with no key"
}
extra_checks=xterm_checks
run_terminal
