#!/usr/bin/env bash
# A 1Ch tick counter in a real terminal, on the real clock: a program of the
# time built with quorvex-cc (tests/dos/programs/TICKS.C) hooks 1Ch and
# computes until its handler has counted 18 ticks, about a second. Under
# ThreadSanitizer (which holds signals until a call of the C library) the
# loop reads the clock as it waits.
name=tick_handler
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
src="${BASH_SOURCE[0]%/*}/../.."
"$build/quorvex-cc-build" -o "$work/ticks" "$src/tests/dos/programs/TICKS.C" || fail "TICKS.C does not build"
mode=compute
if ldd "$work/ticks" 2>/dev/null | grep -q libtsan; then mode=poll; fi
started=$(date +%s%N)
start "$work/ticks" "$mode"
wait_for "restored yes"
wait_for "exit status 0"
took_ms=$((($(date +%s%N) - started) / 1000000))
pane_has -F "ticks 18" || fail "the handler did not count 18 ticks"
pane_has -F "bios 18" || fail "the BIOS count did not move by 18"
# 18 ticks are 989 ms: the run cannot be shorter.
[ "$took_ms" -ge 950 ] || fail "18 ticks took only $took_ms ms"
echo "tick handler ($mode): ok in $took_ms ms"
