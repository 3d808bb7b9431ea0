#!/usr/bin/env bash
# keylog in gnome-terminal (VTE), with its default settings.
# Its server starts the window: the test needs a session bus.
name=gnome_terminal
set -uo pipefail
here="${BASH_SOURCE[0]%/*}"
source "$here/x_session.sh" || exit 1
source "$here/reference_keys.sh"
source "$here/terminal_harness.sh"
need gnome-terminal

# Its window belongs to the server: WM_CLASS is ("gnome-terminal-server", "Gnome-terminal").
term_class=Gnome-terminal
# VTE sends Ctrl+Tab as Tab, Ctrl+Enter as Enter, Ctrl+Backspace as Backspace.
sends='
ctrl+Tab        0F/09
ctrl+Return     1C/0D
ctrl+BackSpace  0E/08
'
launch() { dbus-run-session -- gnome-terminal --wait --geometry 80x25 -- bash -c "$1" >"$work/terminal.log" 2>&1 & term_pid=$!; }
run_terminal
