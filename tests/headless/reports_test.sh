#!/usr/bin/env bash
# The PC's messages reach the real standard error whole: a refused setting
# with a 5000-byte value is named in full and its line ends; a screen
# picture that cannot be written (libpng writing to a full device) is
# reported there, and nothing of it reaches standard output.
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
program="$build/tests/stdin_reader"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$program" ] || fail "missing $program"

long=$(head -c 5000 /dev/zero | tr '\0' p)
set +e
QUORVEX_HOST=headless QUORVEX_DISPLAY="$long" "$program" </dev/null >"$work/out" 2>"$work/err"
status=$?
set -e
[ "$status" = 2 ] || fail "status $status"
grep -qF "QUORVEX_DISPLAY=$long is not accepted; use " "$work/err" || fail "the value is not named whole ($(wc -c <"$work/err") bytes)"
[ "$(tail -c 1 "$work/err" | od -An -c | tr -d ' ')" = '\n' ] || fail "the message does not end its line"

if [ -e /dev/full ] && nm -C "$program" 2>/dev/null | grep -q "png_create_write_struct"; then
  printf 'key Enter\nkey Enter\n' >"$work/script"
  set +e
  QUORVEX_HOST=headless QUORVEX_TRANSCRIPT=0 QUORVEX_SCRIPT="$work/script" QUORVEX_SCREEN_PNG=/dev/full STDIN_READER_CASE=read \
    "$program" </dev/null >"$work/out" 2>"$work/err"
  status=$?
  set -e
  [ "$status" = 2 ] || fail "a picture that cannot be written: status $status ($(cat "$work/err"))"
  grep -qF "quorvex headless: cannot write /dev/full" "$work/err" || fail "standard error: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "standard output got: $(cat "$work/out")"
fi
echo "reports: ok"
