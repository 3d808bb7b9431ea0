#!/usr/bin/env bash
# keylog in gnome-terminal where it is installed (the tests do not install it).
# Its server starts the window: the test needs a session bus.
name=gnome_terminal
set -uo pipefail
here="${BASH_SOURCE[0]%/*}"
source "$here/x_session.sh" || exit 1
source "$here/reference_keys.sh"
source "$here/terminal_harness.sh"
need gnome-terminal

term_class=gnome-terminal-server
launch() { dbus-run-session -- gnome-terminal --wait --geometry 80x25 -- bash -c "$1" >"$work/terminal.log" 2>&1 & term_pid=$!; }
run_terminal
