#!/usr/bin/env bash
# The libraries have no dynamic initialisers: every global of the PC and
# the library is initialised as a constant, before any constructor runs. A
# program built with the DOS kit boots the PC in a constructor that runs
# before the others (kit/early_boot.cpp); a global set up later by a
# constructor of its own would be overwritten after the boot had used it.
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }
command -v nm >/dev/null || { echo "nm is not installed: skipped"; exit 77; }
for lib in "$@"; do
  [ -f "$lib" ] || fail "missing $lib"
  found=$(nm -A "$lib" 2>/dev/null | grep -E '_GLOBAL__sub_I|_GLOBAL__I_' || true)
  [ -z "$found" ] || fail "$lib has dynamic initialisers (make those globals constant-initialised):
$found"
done
echo "static init: ok"
