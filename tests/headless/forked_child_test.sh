#!/usr/bin/env bash
# A child the program forked is heard after the program has ended: what it
# writes to its copy of standard output reaches the real standard output;
# and with no such child nothing of the program stays behind.
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
program="$build/tests/stdin_reader"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$program" ] || fail "missing $program"

QUORVEX_HOST=headless STDIN_READER_CASE=fork "$program" </dev/null >"$work/out" 2>&1 || fail "status $?"
for _ in $(seq 100); do
  grep -qF "child after the parent" "$work/out" && break
  sleep 0.05
done
grep -qF "child after the parent" "$work/out" || fail "the child's line is lost: '$(cat "$work/out")'"

# No child: the output pipe ends when the program does (a reader of it,
# here $(...), gets its end), so no relay holds it.
printf 'type 5 w\nkey Enter\nkey Enter\n' >"$work/script"
out=$(QUORVEX_HOST=headless QUORVEX_TRANSCRIPT=0 QUORVEX_SCRIPT="$work/script" "$program" </dev/null 2>&1)
[ -z "$out" ] || fail "unexpected output: $out"
echo "forked child: ok"
