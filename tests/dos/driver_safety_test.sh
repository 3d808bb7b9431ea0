#!/usr/bin/env bash
# quorvex-cc never changes the user's files and leaves nothing behind: an
# output that is a source or a header (by name, through a symbolic or a
# hard link) is refused before anything runs, naming both; a 1 MB line and
# CR-only or mixed line ends build; the private folder is gone after a
# success, a failure and a signal. Usage: driver_safety_test.sh BUILD_DIR
set -euo pipefail
build=$1
cc=$build/quorvex-cc-build
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
# Every private folder goes under $TMPDIR, which must be empty after each run.
export TMPDIR=$work/tmp
mkdir "$TMPDIR"
clean() { [[ -z $(ls -A "$TMPDIR") ]] || fail "$1: the private folder is left: $(ls -A "$TMPDIR")"; }

printf '#include "Defs.H"\nint main(void) { return V; }\n' >HELLO.C
printf '#define V 0\n' >defs.h
ln -s HELLO.C LINK.C
ln HELLO.C HARD.C
ln -s . here
sums=$(sha256sum HELLO.C defs.h)

# OUTPUT FILE ARGS...: refused, HELLO.C and the header as they were, the
# message naming the output and the user's FILE.
refused() {
  local out
  if out=$("$cc" "${@:3}" 2>&1); then fail "$* built"; fi
  grep -q "the output $1 is the program's file .*$2" <<<"$out" || fail "$*: $out"
  [[ $(sha256sum HELLO.C defs.h) == "$sums" ]] || fail "$*: the user's file changed"
  [[ ! -e HELLO.PRJ || $(cat HELLO.PRJ) == $'HELLO.C\r' ]] || fail "$*: the project file changed"
  clean "$*"
}
refused HELLO.C HELLO.C -o HELLO.C HELLO.C
refused HELLO.C HELLO.C -c -o HELLO.C HELLO.C
refused HELLO.C HELLO.C -E -o HELLO.C HELLO.C
refused HELLO.C HELLO.C -eHELLO.C HELLO.C
refused HELLO.C HELLO.C -S -oHELLO.C HELLO.C
refused defs.h defs.h -c -o defs.h HELLO.C         # a header the program includes
refused LINK.C HELLO.C -o LINK.C HELLO.C           # a symbolic link to the source
refused HARD.C HELLO.C -o HARD.C HELLO.C           # a hard link to it
refused here/HELLO.C HELLO.C -o here/HELLO.C HELLO.C  # through a linked folder
refused HELLO.C LINK.C -o HELLO.C LINK.C          # the source named through a link
printf 'HELLO.C\r\n' >HELLO.PRJ
refused HELLO.PRJ HELLO.PRJ -o HELLO.PRJ HELLO.PRJ  # the project file
# The refusal comes before anything runs: no compiler is started.
out=$(QUORVEX_CC_C=/nonexistent/gcc "$cc" -o HELLO.C HELLO.C 2>&1) && fail "built with no compiler"
grep -q "cannot run" <<<"$out" && fail "a compiler was started before the refusal: $out"
# An output beside them is fine.
"$cc" -o hello HELLO.C || fail "HELLO.C does not build"
./hello || fail "hello"
clean "a build"

# A 1 MB line after #include and between void and main, and a large
# initialiser: built, nothing recursing per character.
blank=$(head -c 1048576 /dev/zero | tr '\0' ' ')
{
  printf '#include <stdio.h>%s\nvoid%smain(void) { static int a[] = {' "$blank" "$blank"
  for _ in $(seq 2000); do printf '7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,'; done
  printf '7}; printf("%%d\\n", (int)(sizeof a / sizeof a[0])); }\n'
} >LONG.C
"$cc" -o long LONG.C || fail "LONG.C does not build"
[[ $(QUORVEX_STDOUT=untouched ./long) == 200001 ]] || fail "LONG.C: $(QUORVEX_STDOUT=untouched ./long)"
clean "LONG.C"

# A 50 MB source: the driver reads and copies it in one pass (the compiler
# is a stand-in that takes the copy, GCC's time on it being GCC's).
# Under ThreadSanitizer, whose driver runs many times slower, 10 MB do.
lines=1000000 least=50000000
if ldd "$cc" 2>/dev/null | grep -q libtsan; then lines=200000 least=10000000; fi
awk -v lines=$lines 'BEGIN { print "int big[] = {"; for (i = 0; i < lines; i++) print "12345678, 12345678, 12345678, 12345678, 12345678,"; print "0};" }' >BIG.C
[[ $(stat -c %s BIG.C) -gt $least ]] || fail "BIG.C is not $least bytes"
QUORVEX_CC_C=true timeout 120 "$cc" -c -o big.o BIG.C || fail "BIG.C: the driver failed on a 50 MB source"
rm -f BIG.C
clean "BIG.C"

# CR-only and mixed line ends, with includes in another case: built, and a
# diagnostic names the line the DOS editor shows.
printf '#include "Defs.H"\r#include <STDIO.H>\rint main(void)\r{\r  printf("%%d\\n", V + 1);\r  return 0;\r}\r' >CRONLY.C
printf '#include "defs.h"\r\n#include <stdio.h>\rint main(void)\n{ printf("%%d\\n", V + 2);\r\n  return 0;\r}\r\n' >MIXED.C
printf '#include "defs.h"\r/* two\rlines */\rint main(void)\r{\r  return missing;\r}\r' >CRERR.C
"$cc" -o cronly CRONLY.C || fail "CRONLY.C does not build"
[[ $(QUORVEX_STDOUT=untouched ./cronly) == 1 ]] || fail "CRONLY.C: $(QUORVEX_STDOUT=untouched ./cronly)"
"$cc" -o mixed MIXED.C || fail "MIXED.C does not build"
[[ $(QUORVEX_STDOUT=untouched ./mixed) == 2 ]] || fail "MIXED.C: $(QUORVEX_STDOUT=untouched ./mixed)"
out=$("$cc" -c -o crerr.o CRERR.C 2>&1) && fail "CRERR.C built"
grep -q "^CRERR.C:6:[0-9]*: error: .missing." <<<"$out" || fail "CRERR.C: $out"
clean "a failed build"
# A failed build takes back an object file it left, never what is not a file
# of its own: a pipe stands for the device of `-o /dev/null` here.
printf 'stale' >crerr.o
"$cc" -c -o crerr.o CRERR.C 2>/dev/null && fail "CRERR.C built"
[[ ! -e crerr.o ]] || fail "a failed build left its object"
mkfifo sink
"$cc" -c -o sink CRERR.C 2>/dev/null && fail "CRERR.C built into a pipe"
[[ -p sink ]] || fail "a failed build removed the pipe it was to write"

# A signal while the compiler runs: the compiler is ended and the private
# folder removed. The compiler here is a stand-in that waits.
printf '#!/bin/sh\necho $$ >"%s/compiler.pid"\nexec sleep 30\n' "$work" >slowcc
chmod +x slowcc
for sig in TERM INT HUP; do
  rm -f compiler.pid
  # Job control, so that the background driver's SIGINT is not ignored
  # (a script's background jobs ignore it, and the driver keeps that).
  set -m
  QUORVEX_CC_C=$work/slowcc "$cc" -c -o slow.o HELLO.C 2>/dev/null &
  set +m
  driver=$!
  for _ in $(seq 100); do [[ -s compiler.pid ]] && break; sleep 0.05; done
  [[ -s compiler.pid ]] || fail "SIG$sig: the compiler did not start"
  [[ -n $(ls -A "$TMPDIR") ]] || fail "SIG$sig: no private folder while compiling"
  kill -s "$sig" "$driver"
  wait "$driver" && fail "SIG$sig: the driver ended well"
  kill -0 "$(cat compiler.pid)" 2>/dev/null && fail "SIG$sig: the compiler is left running"
  clean "SIG$sig"
done
echo "driver safety: all passed"
