#!/usr/bin/env bash
# keylog in konsole, with its default settings.
name=konsole
set -uo pipefail
here="${BASH_SOURCE[0]%/*}"
source "$here/x_session.sh" || exit 1
source "$here/reference_keys.sh"
source "$here/terminal_harness.sh"
need konsole

# Ctrl+Tab never reaches the program; Ctrl+Enter comes as Enter and
# Ctrl+Backspace as Backspace; its default key table has the keypad's
# application codes commented out, so the keypad sends its characters
# whatever mode the host asks for.
kept=ctrl+Tab
sends='
ctrl+Return     1C/0D
ctrl+BackSpace  0E/08
KP_Add          0D/2B
KP_Divide       35/2F
KP_Enter        1C/0D
ctrl+KP_Enter   1C/0D
'
launch() { konsole --nofork -e bash -c "$1" >"$work/terminal.log" 2>&1 & term_pid=$!; }
run_terminal
