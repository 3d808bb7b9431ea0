#!/usr/bin/env bash
# A program built with the DOS kit has its console from the first statement
# on: a banner printed before any call of the PC is on the PC's screen (a
# headless dump shows it in row 1); the real standard output gets nothing
# of it. Without a host to choose (no QUORVEX_HOST, no terminal) the boot
# stays lazy and the first use of the PC says what is missing.
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
program="$build/tests/early_banner"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$program" ] || fail "missing $program"

printf 'dump %s\nkey x\n' "$work/dump" >"$work/script"
QUORVEX_HOST=headless QUORVEX_TRANSCRIPT=0 QUORVEX_SCRIPT="$work/script" QUORVEX_SCREEN_DUMP="$work/last" "$program" </dev/null \
  >"$work/out" 2>"$work/err" || fail "status $? ($(cat "$work/err"))"
[ "$(sed -n 1p "$work/dump" | sed 's/ *$//')" = "EARLY BANNER" ] || fail "row 1: $(sed -n 1p "$work/dump")"
[ "$(sed -n 2p "$work/last" | sed 's/ *$//')" = "goodbye" ] || fail "last screen row 2: $(sed -n 2p "$work/last")"
grep -qF "EARLY BANNER" "$work/out" && fail "the banner reached the real standard output raw"

# No host to choose: main runs, prints to the real output, and the first
# getch stops with the message.
set +e
# (setsid: a session of its own, without a controlling terminal.)
setsid -w env -u QUORVEX_HOST "$program" </dev/null >"$work/out" 2>"$work/err"
status=$?
set -e
[ "$status" = 2 ] || fail "without a host: status $status"
grep -qF "EARLY BANNER" "$work/out" || fail "without a host the banner is lost: $(cat "$work/out")"
grep -qF "QUORVEX_HOST=headless" "$work/err" || fail "without a host: $(cat "$work/err")"
echo "early boot: ok"
