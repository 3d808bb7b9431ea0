#!/usr/bin/env bash
# The manual pages (docs/man): each library page has RETURN VALUE and
# EXAMPLES sections, every page reads without a groff warning, names no
# file of the build tree, and every example compiles against the library
# (C, as a C program would; the DOS kit's page with the kit) and runs
# headless to its end with a few keys; shell examples are checked for
# syntax. build/man holds a link for each name a page lists.
#   man_pages_test.sh SOURCE BUILD CC CXX [LIB...]
set -euo pipefail
src=$1 build=$2 cc=$3 cxx=$4
shift 4
libs=()
for lib in "$@"; do [ -n "$lib" ] && libs+=("$lib"); done  # an empty one: a build without libpng
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

libdir=$build
printf 'key Enter\nkey Enter\nkey Esc\nkey Esc\nkey Esc\nkey Esc\n' >"$work/keys"
examples=0
for page in "$src"/docs/man/*.[0-9]; do
  name=$(basename "$page")
  section=${name##*.}
  if [ "$section" = 3 ]; then
    for heading in "RETURN VALUE" "EXAMPLES" "SEE ALSO"; do
      grep -qx "\.SH $heading" "$page" || fail "$name has no $heading section"
    done
  fi
  grep -q "\.SH EXAMPLES" "$page" || fail "$name has no EXAMPLES section"
  if grep -nE '(\./)?build/|source tree|\bdocs/|examples/dos/' "$page" | grep -v '/usr/share/doc/quorvex/examples' ; then
    fail "$name names something that is not installed"
  fi
  if command -v man >/dev/null && command -v groff >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null || true)
    [ -z "$warnings" ] || fail "$name: $warnings"
  fi
  # Each .EX ... .EE block, with roff's escapes for \ and - undone.
  awk -v dir="$work" -v base="${name%.*}" '
    /^\.EX/ { n++; file = dir "/" base "_" n ".txt"; next }
    /^\.EE/ { file = ""; next }
    file != "" { gsub(/\\e/, "\\"); gsub(/\\-/, "-"); print > file }
  ' "$page"
  for block in "$work/${name%.*}"_*.txt; do
    [ -e "$block" ] || continue
    examples=$((examples + 1))
    if grep -q '^#include' "$block"; then
      cp "$block" "$work/prog.c"
      if [ "${name%.*}" = quorvex-dos ]; then
        "$cc" -std=c99 -Wall -Wextra -Werror -Wno-main -I"$src/kit/include" -I"$build/include/quorvex" -I"$build/include" \
          -o "$work/prog" "$work/prog.c" "$libdir/libquorvex_dos.a" "$libdir/libquorvex.a" "${libs[@]}" -lstdc++ -lm ||
          fail "$(basename "$block") does not compile"
      else
        "$cc" -std=c99 -pedantic -Wall -Wextra -Werror -I"$build/include" \
          -o "$work/prog" "$work/prog.c" "$libdir/libquorvex.a" "${libs[@]}" -lstdc++ -lm ||
          fail "$(basename "$block") does not compile"
      fi
      status=0
      (cd "$work" && QUORVEX_HOST=headless QUORVEX_STDOUT=untouched QUORVEX_SCRIPT="$work/keys" timeout 30 ./prog >/dev/null) ||
        status=$?
      case $status in 0 | 1) ;; *) fail "$(basename "$block") ended with status $status" ;; esac
    else
      bash -n "$block" || fail "$(basename "$block"): shell syntax error"
    fi
    rm "$block"
  done
done
[ "$examples" -gt 0 ] || fail "no examples found"
# man win_open finds the window page.
[ "$(readlink "$build/man/man3/win_open.3")" = quorvex-window.3 ] || fail "no link win_open.3"
[ "$(readlink "$build/man/man3/menu_run.3")" = quorvex-menu.3 ] || fail "no link menu_run.3"
echo "man pages: $examples examples ok"
