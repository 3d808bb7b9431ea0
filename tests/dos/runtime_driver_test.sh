#!/usr/bin/env bash
# Programs written for the DOS compilers' runtime (tests/dos/runtime_programs),
# built with quorvex-cc and run headless: the PC boots before main for a
# stdio-only program, names a program defines for itself beside the kit's
# headers, Turbo C's runtime names, writable string literals, and the heap
# that survives a block freed twice and delete of new[] and says so once at
# the end. Usage: runtime_driver_test.sh BUILD_DIR SOURCE_DIR SANITIZED(0/1)
set -euo pipefail
build=$1 src=$2 sanitized=${3:-0}
cc=$build/quorvex-cc-build
progs=$src/tests/dos/runtime_programs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The screen row ROW of dump FILE starts with TEXT.
row() {
  local got
  got=$(sed -n "$2p" "$1")
  [[ $got == "$3"* ]] || fail "$1 row $2: '$got', want '$3...'"
}
# A headless run with the last screen dumped to FILE: run FILE PROGRAM...
run() { QUORVEX_HOST=headless QUORVEX_SCREEN_DUMP=$1 "${@:2}"; }
build() { "$cc" -o "$1" "$progs/$2" || fail "$2 does not build"; }

# printf then scanf only: both on the PC's screen, the answer typed by the script.
build askname ASKNAME.C
printf 'type Ada 36\nkey Enter\n' >ask.script
run ask.txt env QUORVEX_SCRIPT=ask.script ./askname >/dev/null </dev/null
row ask.txt 1 "Name and age? Ada 36"
row ask.txt 2 "Hello Ada, next year 37"

# The driver links with the kit's link options as quorvex-dos.pc has them
# (one list in the build defines both).
driver_opts=$("$cc" -v -o askname "$progs/ASKNAME.C" 2>&1 | grep -o -- '-Wl,--undefined=[a-z_]*' | sort -u)
pc_opts=$(grep -o -- '-Wl,--undefined=[a-z_]*' "$build/quorvex-dos.pc" | sort -u)
[[ -n $driver_opts && $driver_opts == "$pc_opts" ]] || fail "the driver links with '$driver_opts', quorvex-dos.pc has '$pc_opts'"
grep -q -- "--undefined=quorvex_dos_early_boot" <<<"$driver_opts" || fail "the driver does not ask for the boot before main"

# The program's own pause, link, dup, index, int32_t, uint8_t, BYTE beside
# <dir.h>, <sys\stat.h> and <stdlib.h>.
build ownpause OWNPAUSE.C
run own.txt ./ownpause >/dev/null
row own.txt 1 "pause 2 link 131 dup 42 big 70000 b 200 idx .h"
row own.txt 2 'C:\GAMES\SNAKE.CFG'

# Turbo C's runtime names on the PC: the far heap, rotations on DOS's
# widths, fnsplit/fnmerge, the volume label, sleep on the headless clock
# (2 seconds are 36 or 37 ticks), flushall, the BIOS words, swab.
build rtnames RTNAMES.C
printf 'type secret12\nkey Backspace\nkey Enter\n' >names.script
run names.txt env QUORVEX_LABEL_C=MYGAMESDISK QUORVEX_SCRIPT=names.script ./rtnames >/dev/null
row names.txt 1 "core: 1 1 1"
row names.txt 2 "rot: 0003 1800 00000018 78123456 03 c0"
row names.txt 3 'split: C:|\GAMES\|SNAKE|.CFG 1'
row names.txt 4 'merge: A:\DATA\SCORES.DAT'
row names.txt 5 "label: 0 MYGAMESD.ISK 8"
grep -Eq '^slept: 3[67] ' <(sed -n 6p names.txt) || fail "sleep(2) on the headless clock: $(sed -n 6p names.txt)"
row names.txt 7 "flush: 1 1"
row names.txt 8 "bios: 640 2 640"
row names.txt 9 "misc: BADC 0 5 2"
row names.txt 10 'country: $ -'
row names.txt 11 "disk: 512 64 1 65535 3"
row names.txt 12 'found: C:\RTNAMES 1 11'
row names.txt 13 'calls: 2 5003 1 64 512 c:\data\list.txt c:|\data\|list|.txt'
row names.txt 14 "Password: "
row names.txt 15 "pass: [secret1]"
row names.txt 16 "tail: 2 2 argv 1"
# No label set: FA_LABEL finds nothing; a label DOS refuses is refused by name.
run nolabel.txt env QUORVEX_SCRIPT=names.script ./rtnames >/dev/null
row nolabel.txt 5 "label: -1 - -1"
if out=$(QUORVEX_LABEL_C='BAD*NAME' QUORVEX_HOST=headless ./rtnames 2>&1); then fail "a label with * was taken"; fi
grep -q "QUORVEX_LABEL_C" <<<"$out" || fail "the refused label is not named: $out"

# String literals are writable, in C and in C++.
build literal LITERAL.C
run lit.txt ./literal >/dev/null || fail "LITERAL.C did not run"
row lit.txt 1 "Title"
row lit.txt 2 "*.DAT"
build literalpp LITERAL.CPP
run litpp.txt ./literalpp >/dev/null || fail "LITERAL.CPP did not run"
row litpp.txt 1 "BOS"

# ios::nocreate and ios::noreplace: a second noreplace open of the file and
# a nocreate open of a missing one fail, the others open.
build fstreams FSTREAM.CPP
rm -f new.txt
run fs.txt ./fstreams >/dev/null || fail "FSTREAM.CPP: the nocreate open of an existing file failed"
row fs.txt 1 "1.50 no-again no-missing first"

# fclose of a stream never opened gives EOF, in C and in C++, and the program goes on.
cp "$progs/NCLOSE.C" nclose.cpp
for prog in "$progs/NCLOSE.C" nclose.cpp; do
  "$cc" -o nclose "$prog" || fail "$prog does not build"
  run nclose.txt ./nclose >/dev/null 2>nclose.err || fail "$prog did not survive: $(cat nclose.err)"
  row nclose.txt 1 "closed -1 0"
done

# A block freed twice, delete of new[] and a double delete: the program
# goes on, and standard error says each kind once, with where it was first.
# (Under the sanitizers the sanitizer's heap reports them instead.)
if [[ $sanitized == 0 ]]; then
  build twice TWICE.C
  run twice.txt ./twice >/dev/null 2>twice.err || fail "TWICE.C did not survive: $(cat twice.err)"
  row twice.txt 1 "went on y"
  [[ $(grep -c "freed a second time" twice.err) == 1 ]] || fail "TWICE.C report: $(cat twice.err)"
  grep -q "farfree of a block the far heap did not hold (1 time).* first at twice+0x" twice.err ||
    fail "TWICE.C far report: $(cat twice.err)"
  grep -q "freed a second time .*(2 times).* first at twice+0x[0-9a-f]*" twice.err ||
    fail "TWICE.C report: $(cat twice.err)"
  build twicepp TWICE.CPP
  run twicepp.txt ./twicepp >/dev/null 2>twicepp.err || fail "TWICE.CPP did not survive: $(cat twicepp.err)"
  row twicepp.txt 1 "made 5 gone 3"
  grep -q "freed a second time .*(once)" twicepp.err || fail "TWICE.CPP report: $(cat twicepp.err)"
  grep -q "delete of a block that new\[\] gave (2 times).* first at twicepp+0x" twicepp.err || fail "TWICE.CPP report: $(cat twicepp.err)"
  grep -q "pointer the heap never gave .*(once)" twicepp.err || fail "TWICE.CPP report: $(cat twicepp.err)"
  [[ $(wc -l <twicepp.err) == 3 ]] || fail "TWICE.CPP reports more than each kind once: $(cat twicepp.err)"
  # A program without faults says nothing.
  run quiet.txt env QUORVEX_SCRIPT=names.script ./rtnames >/dev/null 2>quiet.err
  [[ ! -s quiet.err ]] || fail "a program without faults got a report: $(cat quiet.err)"
fi
echo "runtime programs: all passed"
