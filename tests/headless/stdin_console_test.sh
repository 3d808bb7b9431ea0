#!/usr/bin/env bash
# Standard input is the DOS console in a headless run: scanf, getchar,
# std::cin, read(0) and fgets get lines typed by the script as DOS's
# buffered console input gives them (echo at the cursor, Backspace edits,
# Enter ends the line, Ctrl+Z then Enter ends the input), keys that already
# wait in the BIOS buffer first; a standard input redirected from a pipe or
# a file stays with it.
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
program="$build/tests/stdin_reader"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; [ -f "$work/dump" ] && { echo "--- screen ---"; cat "$work/dump"; }; exit 1; }
[ -x "$program" ] || fail "missing $program"

# run CASE SCRIPT-LINES...: the program under the script (a dump when it
# waits for its last key, then the key), standard input /dev/null.
run() {
  local which=$1
  shift
  rm -f "$work/dump"
  { printf '%s\n' "$@"; printf 'dump %s\nkey Enter\n' "$work/dump"; } >"$work/script"
  QUORVEX_HOST=headless QUORVEX_SCRIPT="$work/script" STDIN_READER_CASE=$which \
    "$program" </dev/null >"$work/out" 2>&1 || fail "$which: status $? ($(cat "$work/out"))"
  [ -f "$work/dump" ] || fail "$which: no dump"
}
row() { sed -n "${1}p" "$work/dump" | sed 's/ *$//'; }
expect_row() { [ "$(row "$1")" = "$2" ] || fail "row $1 is '$(row "$1")', want '$2'"; }

# A number typed with a slip mended by Backspace, then a word: the echo
# stands after each prompt, and Enter moved to the next line.
run scanf 'type 4x' 'key Backspace' 'type 2' 'key Enter' 'type hello' 'key Enter'
expect_row 1 "number? 42"
expect_row 2 "word? hello"
expect_row 3 "got 2: 42 and 'hello'"

# getchar to the end of the input: "ab\n" and "cd" (the line with Ctrl+Z
# gives what came before it, then the end).
run getchar 'type ab' 'key Enter' 'type cd' 'key Ctrl+Z' 'key Enter'
expect_row 2 "cd^Z"
expect_row 3 "characters: 5"

run cin 'type 7 seven' 'key Enter'
expect_row 1 "number? 7 seven"
expect_row 2 "word? cin got 7 and 'seven'"

# read(0) gets the line and its "\n" in one call.
run read 'type raw bytes' 'key Enter'
expect_row 2 "read 10: 'raw bytes'"

run gets 'type one' 'key Enter' 'type two' 'key Enter' 'key Ctrl+Z' 'key Enter'
expect_row 2 "line 1: 'one'"
expect_row 4 "line 2: 'two'"
expect_row 6 "lines: 2"

# Keys the program put into the BIOS buffer are read before any typed.
run stuffed
expect_row 1 "9"
expect_row 2 "stuffed 1: 9"

# Redirected from a pipe and from a file: the program reads them, no key
# of the script goes to standard input.
for source in pipe file; do
  rm -f "$work/dump"
  printf 'dump %s\nkey Enter\n' "$work/dump" >"$work/script"
  printf 'from the %s\n' "$source" >"$work/input"
  if [ "$source" = pipe ]; then
    cat "$work/input" | QUORVEX_HOST=headless QUORVEX_SCRIPT="$work/script" STDIN_READER_CASE=read "$program" >/dev/null 2>&1 ||
      fail "pipe: status $?"
  else
    QUORVEX_HOST=headless QUORVEX_SCRIPT="$work/script" STDIN_READER_CASE=read "$program" <"$work/input" >/dev/null 2>&1 ||
      fail "file: status $?"
  fi
  want="read $((10 + ${#source})): 'from the $source'"
  expect_row 1 "$want"
done

# QUORVEX_STDOUT=untouched leaves standard input alone too: /dev/null,
# which the console would take, reads as its end at once.
printf 'type not for stdin\nkey Enter\nkey Enter\n' >"$work/script"
out=$(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched QUORVEX_SCRIPT="$work/script" \
  STDIN_READER_CASE=read "$program" </dev/null)
grep -qF "read 0: ''" <<<"$out" || fail "untouched: '$out'"

# The script runs out while the program waits for a line: the run says so.
printf 'type 1\nkey Enter\n' >"$work/script"
set +e
msg=$(QUORVEX_HOST=headless QUORVEX_SCRIPT="$work/script" "$program" </dev/null 2>&1 >/dev/null)
status=$?
set -e
[ "$status" = 3 ] || fail "status $status when the script ran out, want 3"
grep -qF "waits for a line (standard input)" <<<"$msg" || fail "message: '$msg'"
echo "stdin console: ok"
