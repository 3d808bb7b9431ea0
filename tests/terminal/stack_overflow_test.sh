#!/usr/bin/env bash
# A stack overflow gives the terminal back (tmux, 80 x 25): mouse reporting
# off, the cursor shown, autowrap on, the tty modes the shell's, and the
# report (the host's "stack overflow" line, or a sanitizer's own) reaches
# the real standard error below the program's screen.
name=overflow
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
program="$build/tests/escape_probe"
[ -x "$program" ] || fail "missing $program"
# Under ThreadSanitizer the overflow is its report, which the harness counts as a failure.
if [ -n "${TSAN_REPORT_LOG:-}" ]; then
    echo "a ThreadSanitizer build reports the overflow itself: skipped"
    exit 77
fi

start env ESCAPE_PROBE_CASE=overflow "$program"
wait_for "press a key"
[ "$(modes)" = "1 1 0 0 0" ] || fail "pane modes while running: $(modes)"
press x
wait_for "exit status"
pane | grep -qE "exit status (139|1)$" || fail "not ended by the overflow"
expect_terminal_restored
pane | grep -qE "quorvex: stack overflow|stack-overflow" || fail "no report of the overflow"
echo "stack overflow: ok"
