#!/usr/bin/env bash
# Time and polling figures of the PC, from the timing probe
# (tests/programs/timing_probe.cpp):
#   1. terminal host (a private tmux server, 80 x 25 pane): 10,000 empty
#      polls in a row of kbhit(), int 16h 01h, int 21h 0Bh and int 33h 03h;
#      a program polling with nothing to do for 10 s (processor time, all
#      threads, from getrusage); 30 delays of 100 ms (how much longer than
#      asked each lasts: median and worst); one delay of 3 s (processor
#      time as a share of its length);
#   2. headless, booted from its settings: a game loop of delay(100) and
#      kbhit() under a script's `wait 5000` (frames counted, real time taken).
#
# Usage: bench/clock_bench.sh [BUILD_DIR]   (default: build)
set -euo pipefail
build=${1:-build}
probe="$build/tests/timing_probe"
command -v tmux >/dev/null || { echo "tmux is needed"; exit 1; }
[ -x "$probe" ] || { echo "missing $probe (build first)"; exit 1; }
export LC_ALL=C.UTF-8

work=$(mktemp -d)
socket="quorvex-clock-bench-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

# in_terminal OUT ARGS...: runs the probe in a fresh pane until it is done.
in_terminal() {
    local out=$1
    shift
    tm kill-server 2>/dev/null || true
    local cmd
    cmd="$(printf '%q ' "$probe" "$@" "$out"); sleep 600"
    # A server just killed may still be on its way out: try again for a moment.
    for _ in $(seq 50); do
        tm new-session -d -s t -x 80 -y 25 "$cmd" 2>/dev/null && break
        sleep 0.1
    done
    for _ in $(seq 1200); do
        [ -s "$out" ] && tm capture-pane -p -t t | grep -q "probe done" && return 0
        sleep 0.05
    done
    echo "the probe did not finish: $*"
    exit 1
}
show() { sed 's/^/  /' "$1"; }

echo "terminal host:"
in_terminal "$work/polls" polls
show "$work/polls"
in_terminal "$work/idle" idle 10
show "$work/idle"
in_terminal "$work/delays" delay 100 30
show "$work/delays"
in_terminal "$work/delay3" delay 3000 1
show "$work/delay3"

echo "headless (script: wait 5000, key Esc):"
printf 'wait 5000\nkey Esc\n' >"$work/script"
QUORVEX_HOST=headless QUORVEX_SCRIPT="$work/script" QUORVEX_TRANSCRIPT=0 "$probe" frames 100 "$work/frames"
show "$work/frames"
