#!/usr/bin/env bash
# Every fenced C++ example of the README compiles against the library and
# runs headless: each one is run with a script that records the screen at
# the first key wait and then presses Enter and Esc a few times. The text the
# example writes with win_puts, scr_puts or msg_box must be on that screen.
# Shell examples are checked for syntax only (they run programs and install
# packages).
#   readme_examples_test.sh README CXX INCLUDE_DIRS(:-separated) LIBRARY [LIB...]
set -euo pipefail
readme=$1 cxx=$2 includes=$3 library=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes block_N.cpp / block_N.sh for each fenced block.
awk -v dir="$work" '
  /^```(cpp|c\+\+|c)[ \t]*$/ { n++; file = dir "/block_" n ".cpp"; next }
  /^```(sh|bash|shell)[ \t]*$/ { n++; file = dir "/block_" n ".sh"; next }
  /^```/ { file = ""; next }
  file != "" { print > file }
' "$readme"

flags=(-std=c++20 -Wall -Wextra -Werror -DQUORVEX_RELEASE=210)
IFS=: read -r -a dirs <<<"$includes"
for d in "${dirs[@]}"; do [ -n "$d" ] && flags+=("-I$d"); done

checked=0
for block in "$work"/block_*; do
  [ -e "$block" ] || continue
  name=$(basename "$block")
  case $block in
  *.sh)
    bash -n "$block" || { echo "$name: shell syntax error" >&2; exit 1; }
    ;;
  *.cpp)
    "$cxx" "${flags[@]}" -o "$work/program" "$block" "$library" "$@" ||
      { echo "$name does not compile:" >&2; cat "$block" >&2; exit 1; }
    printf 'dump %s\nkey Enter\nkey Esc\nkey Enter\nkey Esc\n' "$work/screen.txt" >"$work/script"
    rm -f "$work/screen.txt"
    status=0
    (cd "$work" && QUORVEX_HOST=headless QUORVEX_SCRIPT="$work/script" QUORVEX_MOUSE=none ./program) || status=$?
    [ "$status" = 0 ] || { echo "$name ended with status $status" >&2; exit 1; }
    [ -s "$work/screen.txt" ] || { echo "$name never waited for a key" >&2; exit 1; }
    # The plain string literals the example writes to the screen.
    grep -oE '(win_puts|scr_puts|msg_box)\("[^"\\]*"\)' "$block" | sed -E 's/^[a-z_]+\("(.*)"\)$/\1/' |
      while IFS= read -r text; do
        grep -qF -- "$text" "$work/screen.txt" ||
          { echo "$name: \"$text\" is not on the screen at the first key wait:" >&2; cat "$work/screen.txt" >&2; exit 1; }
      done
    ;;
  esac
  echo "$name: ok"
  checked=$((checked + 1))
done
[ "$checked" -gt 0 ] || { echo "no examples found in $readme" >&2; exit 1; }
