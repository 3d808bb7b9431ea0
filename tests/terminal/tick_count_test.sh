#!/usr/bin/env bash
# The BIOS tick count moves while a program computes without calling the PC
# (in a real terminal, on the real clock): a program that waits for five
# ticks by reading 0040:006Ch through a far constant ends; so does one that
# asks kbhit() between its reads, whose polls rest in the host while the
# timer's own thread sleeps.
name=tick_count
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
program="$build/tests/tick_peek"
[ -x "$program" ] || fail "missing $program"

for mode in compute poll; do
    tm kill-server 2>/dev/null || true
    start env TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}suppressions=${BASH_SOURCE[0]%/*}/tick_count.tsan.supp" "$program" "$mode"
    wait_for "five ticks went by"
    wait_for "exit status 0"
    echo "tick count ($mode): ok"
done
