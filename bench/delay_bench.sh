#!/usr/bin/env bash
# How long delay(ms) lasts on the terminal host (a private tmux server,
# 80 x 25 pane), from the timing probe (tests/programs/timing_probe.cpp):
# for delay(1), delay(5) and delay(100), the error against the time asked
# (shortest, median and longest, in milliseconds; a delay never ends early).
#
# Usage: bench/delay_bench.sh [BUILD_DIR]   (default: build)
set -euo pipefail
build=${1:-build}
probe="$build/tests/timing_probe"
command -v tmux >/dev/null || { echo "tmux is needed"; exit 1; }
[ -x "$probe" ] || { echo "missing $probe (build first)"; exit 1; }
export LC_ALL=C.UTF-8

work=$(mktemp -d)
socket="quorvex-delay-bench-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

# in_terminal OUT ARGS...: runs the probe in a fresh pane until it is done.
in_terminal() {
    local out=$1
    shift
    tm kill-server 2>/dev/null || true
    local cmd
    cmd="$(printf '%q ' "$probe" "$@" "$out"); sleep 600"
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
value() { awk -v n="$1" '$1 == n { print $2 }' "$2"; }

echo "delay(ms) on the terminal host: error in ms (shortest / median / longest)"
for run in "1 500" "5 200" "100 20"; do
    set -- $run
    in_terminal "$work/d$1" delay "$1" "$2"
    printf '  delay(%3s) x %3s: %8.3f / %8.3f / %8.3f\n' "$1" "$2" "$(value delay_error_min_ms "$work/d$1")" \
        "$(value delay_error_median_ms "$work/d$1")" "$(value delay_error_max_ms "$work/d$1")"
done
