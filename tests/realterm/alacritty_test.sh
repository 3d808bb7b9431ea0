#!/usr/bin/env bash
# keylog in alacritty (software GL on Xvfb), with its default settings.
name=alacritty
set -uo pipefail
here="${BASH_SOURCE[0]%/*}"
source "$here/x_session.sh" || exit 1
source "$here/reference_keys.sh"
source "$here/terminal_harness.sh"
need alacritty

launch() {
    LIBGL_ALWAYS_SOFTWARE=1 alacritty -o window.dimensions.columns=80 -o window.dimensions.lines=25 \
        -e bash -c "$1" >"$work/terminal.log" 2>&1 &
    term_pid=$!
}
run_terminal
