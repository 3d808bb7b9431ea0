#!/usr/bin/env bash
# keylog in rxvt-unicode, with its default settings: Alt as an Esc in front
# of the key, its own codes for Shift and Ctrl with the function and cursor
# keys, a motion report that names the left button.
name=urxvt
set -uo pipefail
here="${BASH_SOURCE[0]%/*}"
source "$here/x_session.sh" || exit 1
source "$here/reference_keys.sh"
source "$here/terminal_harness.sh"
need urxvt

# Ctrl+Tab as Tab, Ctrl+Enter as Enter, Ctrl+Backspace as Backspace, Ctrl
# with keypad Enter as keypad Enter.
sends='
ctrl+Tab        0F/09
ctrl+Return     1C/0D
ctrl+BackSpace  0E/08
ctrl+KP_Enter   E0/0D
'
launch() { urxvt -geometry 80x25 -e bash -c "$1" >"$work/terminal.log" 2>&1 & term_pid=$!; }
run_terminal
