#!/usr/bin/env bash
# keylog in mlterm, with its default settings.
name=mlterm
set -uo pipefail
here="${BASH_SOURCE[0]%/*}"
source "$here/x_session.sh" || exit 1
source "$here/reference_keys.sh"
source "$here/terminal_harness.sh"
need mlterm

# Ctrl+F1 is mlterm's own (a new window, which would take the mouse): a
# key file of the test's own frees it. Keypad Enter comes as Enter. mlterm does not
# tell its modifyOtherKeys level, which the host therefore leaves as it is:
# Ctrl+Tab as Tab, Ctrl+Enter as Enter, Ctrl+Backspace as Backspace.
freed=ctrl+F1
sends='
ctrl+Tab        0F/09
ctrl+Return     1C/0D
ctrl+BackSpace  0E/08
KP_Enter        1C/0D
ctrl+KP_Enter   1C/0D
'
# Once keys were typed into the shell before the program (the give-back's
# first line), mlterm sends the program no mouse report for xdotool's
# pointer moves; without that line it does, with the host unchanged. The
# cause is not found: the mouse is not measured here.
mouse_unmeasured="mlterm reports no pointer moves after the shell's typed line in this harness"
launch() {
    mkdir -p "$work/home/.mlterm"
    echo 'UNUSED=OPEN_SCREEN' > "$work/home/.mlterm/key"
    HOME="$work/home" mlterm -g 80x25 -e bash -c "$1" >"$work/terminal.log" 2>&1 &
    term_pid=$!
}
run_terminal
