#!/usr/bin/env bash
# The BIOS tick count moves while a program computes without calling the PC
# (in a real terminal, on the real clock): a program that waits for five
# ticks by reading 0040:006Ch through a far constant ends.
name=tick_count
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
program="$build/tests/tick_peek"
[ -x "$program" ] || fail "missing $program"

start env TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}suppressions=${BASH_SOURCE[0]%/*}/tick_count.tsan.supp" "$program"
wait_for "five ticks went by"
wait_for "exit status 0"
echo "tick count: ok"
