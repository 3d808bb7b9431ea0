#!/usr/bin/env bash
# keylog in xfce4-terminal (VTE), with its default settings.
name=xfce4_terminal
set -uo pipefail
here="${BASH_SOURCE[0]%/*}"
source "$here/x_session.sh" || exit 1
source "$here/reference_keys.sh"
source "$here/terminal_harness.sh"
need xfce4-terminal

# F1 is its help key, which opens a dialog that takes every key after it;
# an accelerator map of its own frees it (and keeps the user's away).
freed=F1
# VTE sends Ctrl+Tab as Tab, Ctrl+Enter as Enter, Ctrl+Backspace as Backspace.
sends='
ctrl+Tab        0F/09
ctrl+Return     1C/0D
ctrl+BackSpace  0E/08
'
launch() {
    mkdir -p "$work/config/xfce4/terminal"
    echo '(gtk_accel_path "<Actions>/terminal-window/contents" "")' > "$work/config/xfce4/terminal/accels.scm"
    XDG_CONFIG_HOME="$work/config" xfce4-terminal --disable-server --geometry 80x25 -x bash -c "$1" \
        >"$work/terminal.log" 2>&1 &
    term_pid=$!
}
run_terminal
