#!/usr/bin/env bash
# A headless run has a time bound: a program that hangs (here blocked on a
# standard input that never speaks) is ended after QUORVEX_HEADLESS_TIMEOUT
# seconds with status 124 and a message naming the script step reached; a
# bad value is refused.
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
program="$build/tests/stdin_reader"
work=$(mktemp -d)
trap 'exec 3>&-; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$program" ] || fail "missing $program"

printf 'key a\n# pc_clock at the start takes the first key; then the program reads standard input\nkey b\n' >"$work/script"
mkfifo "$work/silent"
exec 3<>"$work/silent"  # held open by this shell: the program's read waits
set +e
QUORVEX_HOST=headless QUORVEX_HEADLESS_TIMEOUT=1 QUORVEX_SCRIPT="$work/script" STDIN_READER_CASE=read \
  "$program" <"$work/silent" >/dev/null 2>"$work/err"
status=$?
set -e
[ "$status" = 124 ] || fail "status $status, want 124 ($(cat "$work/err"))"
grep -qF "QUORVEX_HEADLESS_TIMEOUT=1 s and was ended at script step 2 of 2 ($work/script:3)" "$work/err" ||
  fail "message: $(cat "$work/err")"

set +e
msg=$(QUORVEX_HOST=headless QUORVEX_HEADLESS_TIMEOUT=soon "$program" </dev/null 2>&1 >/dev/null)
status=$?
set -e
[ "$status" = 2 ] || fail "a bad bound: status $status"
grep -qF "QUORVEX_HEADLESS_TIMEOUT=soon is not accepted" <<<"$msg" || fail "a bad bound: $msg"
echo "time bound: ok"
