#!/usr/bin/env bash
# keylog in st (Debian's stterm), with its default settings.
name=st
set -uo pipefail
here="${BASH_SOURCE[0]%/*}"
source "$here/x_session.sh" || exit 1
source "$here/reference_keys.sh"
source "$here/terminal_harness.sh"
need stterm

# Ctrl+Tab as Tab, Ctrl+Enter as Enter, Ctrl+Backspace as Backspace,
# Ctrl+Home as Home; the keypad sends its characters (no application mode).
sends='
ctrl+Tab        0F/09
ctrl+Return     1C/0D
ctrl+BackSpace  0E/08
ctrl+Home       47/00
KP_Add          0D/2B
KP_Divide       35/2F
KP_Enter        1C/0D
ctrl+KP_Enter   1C/0D
'
launch() { stterm -g 80x25 -e bash -c "$1" >"$work/terminal.log" 2>&1 & term_pid=$!; }
run_terminal
