#!/usr/bin/env bash
# keylog in xfce4-terminal (VTE), with its default settings.
name=xfce4_terminal
set -uo pipefail
here="${BASH_SOURCE[0]%/*}"
source "$here/x_session.sh" || exit 1
source "$here/reference_keys.sh"
source "$here/terminal_harness.sh"
need xfce4-terminal

launch() { xfce4-terminal --disable-server --geometry 80x25 -x bash -c "$1" >"$work/terminal.log" 2>&1 & term_pid=$!; }
run_terminal
