#!/usr/bin/env bash
# keylog in konsole where it is installed (the tests do not install it).
name=konsole
set -uo pipefail
here="${BASH_SOURCE[0]%/*}"
source "$here/x_session.sh" || exit 1
source "$here/reference_keys.sh"
source "$here/terminal_harness.sh"
need konsole

launch() { konsole --nofork -e bash -c "$1" >"$work/terminal.log" 2>&1 & term_pid=$!; }
run_terminal
