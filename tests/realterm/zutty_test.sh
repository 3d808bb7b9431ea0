#!/usr/bin/env bash
# keylog in zutty (software GL on Xvfb), with its default settings.
name=zutty
set -uo pipefail
here="${BASH_SOURCE[0]%/*}"
source "$here/x_session.sh" || exit 1
source "$here/reference_keys.sh"
source "$here/terminal_harness.sh"
need zutty

# Ctrl+Backspace as Backspace (DEL): zutty does not tell its modifyOtherKeys
# level, which the host therefore leaves as zutty has it.
sends='
ctrl+BackSpace  0E/08
'
launch() { LIBGL_ALWAYS_SOFTWARE=1 zutty -geometry 80x25 -e bash -c "$1" >"$work/terminal.log" 2>&1 & term_pid=$!; }
run_terminal
