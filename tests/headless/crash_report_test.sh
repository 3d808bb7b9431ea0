#!/usr/bin/env bash
# Headless, a stack overflow's report reaches the real standard error (the
# host's "stack overflow" line, or a sanitizer's own), and the run ends with
# the fault's status.
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
program="$build/tests/escape_probe"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$program" ] || fail "missing $program"
printf 'key x\n' >"$work/script"
set +e
(ulimit -c 0; QUORVEX_HOST=headless QUORVEX_SCRIPT="$work/script" ESCAPE_PROBE_CASE=overflow "$program" </dev/null >"$work/out" 2>"$work/err")
status=$?
set -e
# 139: SIGSEGV; 1 or 66: a sanitizer's report ended it.
[ "$status" = 139 ] || [ "$status" = 1 ] || [ "$status" = 66 ] || fail "status $status"
grep -qE "quorvex: stack overflow|stack-overflow" "$work/err" || fail "standard error: $(cat "$work/err")"
echo "crash report: ok"
