#!/usr/bin/env bash
# keylog in st (Debian's stterm), with its default settings.
name=st
set -uo pipefail
here="${BASH_SOURCE[0]%/*}"
source "$here/x_session.sh" || exit 1
source "$here/reference_keys.sh"
source "$here/terminal_harness.sh"
need stterm

launch() { stterm -g 80x25 -e bash -c "$1" >"$work/terminal.log" 2>&1 & term_pid=$!; }
run_terminal
