#!/usr/bin/env bash
# keylog in alacritty (software GL on Xvfb), with its default settings.
name=alacritty
set -uo pipefail
here="${BASH_SOURCE[0]%/*}"
source "$here/x_session.sh" || exit 1
source "$here/reference_keys.sh"
source "$here/terminal_harness.sh"
need alacritty

# Ctrl+Tab as Tab, Ctrl+Enter as Enter, Ctrl+Backspace as Backspace; the
# keypad sends its characters (no application mode): + and / as the main
# keys', Enter as LF (Ctrl+J) and Ctrl with it as CR.
sends='
ctrl+Tab        0F/09
ctrl+Return     1C/0D
ctrl+BackSpace  0E/08
KP_Add          0D/2B
KP_Divide       35/2F
KP_Enter        24/0A
ctrl+KP_Enter   1C/0D
'
launch() {
    LIBGL_ALWAYS_SOFTWARE=1 alacritty -o window.dimensions.columns=80 -o window.dimensions.lines=25 \
        -e bash -c "$1" >"$work/terminal.log" 2>&1 &
    term_pid=$!
}
run_terminal
