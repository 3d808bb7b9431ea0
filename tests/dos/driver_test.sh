#!/usr/bin/env bash
# quorvex-cc on programs written in the style of the DOS compilers
# (tests/dos/programs: upper-case names, CR LF, the 1Ah end byte, headers
# named in another case): each builds from its unchanged files, runs
# headless, and its screen is checked row by row; what cannot be built is
# refused with the user's file and line. In the i386 build tree
# (TARGET i386) the driver builds for i386 alone, where an int holds a
# pointer. Usage: driver_test.sh BUILD_DIR SOURCE_DIR [TARGET]
set -euo pipefail
build=$1 src=$2 target=${3:-x86-64}
cc=$build/quorvex-cc-build
progs=$src/tests/dos/programs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
before=$(cd "$progs" && find . -type f -exec sha256sum {} + | sort)

# The screen row ROW of dump FILE starts with TEXT.
row() {
  local got
  got=$(sed -n "$2p" "$1")
  [[ $got == "$3"* ]] || fail "$1 row $2: '$got', want '$3...'"
}
# A headless run: QUORVEX_HOST=headless with the last screen dumped.
run() { QUORVEX_HOST=headless QUORVEX_SCREEN_DUMP=$1 "${@:2}"; }

# The runtime, the dialect and DOS text; -ml gives __LARGE__, -e names the program.
"$cc" -ml -etdrive.exe "$progs/TDRIVE.C" "$progs/TDRVLIB.C" || fail "TDRIVE.C does not build"
run tdrive.txt ./tdrive
row tdrive.txt 1 "compiler: Turbo C 400 large"
row tdrive.txt 2 "header: Hallo 42 2"
row tdrive.txt 3 "random: 0-5"
row tdrive.txt 4 "itoa: -42 ff -7 1000"
row tdrive.txt 5 "string: 1 1 HALLO"
row tdrive.txt 6 "ollah xxx 9 3"
row tdrive.txt 7 "pow10: 1000 maxint: 1"
row tdrive.txt 9 "   "
row tdrive.txt 12 "                   ABC "
row tdrive.txt 13 "                   DABC "
row tdrive.txt 14 "                    DEF "
row tdrive.txt 15 "outside: 0"
row tdrive.txt 16 "moved: AD 1e 4f"
# The small model by default; Microsoft C's macros on request.
"$cc" -E "$progs/TDRIVE.C" >small.i
grep -q 'cprintf(" small")' small.i || fail "the default model is not small"
"$cc" --compiler=msc -E "$progs/TDRIVE.C" >msc.i
grep -q 'cprintf("compiler: another")' msc.i || fail "--compiler=msc defines __TURBOC__"
printf '_MSC_VER M_I86 M_I86LM\n' >msc.c
[[ $("$cc" --compiler=msc -ml -E msc.c | tail -1) == "600 1 1" ]] || fail "--compiler=msc: $("$cc" --compiler=msc -ml -E msc.c | tail -1)"

# void main and old-style calls in C, <iostream.h> and void main in C++.
"$cc" -o vmainc "$progs/VMAIN.C" || fail "VMAIN.C does not build"
[[ $(QUORVEX_STDOUT=untouched ./vmainc) == "C 7" ]] || fail "VMAIN.C: $(./vmainc)"
"$cc" -o vmaincpp "$progs/VMAIN.CPP" || fail "VMAIN.CPP does not build"
[[ $(./vmaincpp) == "Turbo C++ n=  42" ]] || fail "VMAIN.CPP: $(./vmaincpp)"

# A pointer cut to an int is refused on x86-64, naming the line and -m32.
refused() {  # refused SOURCE LINE: the build fails, its message names SOURCE:LINE and -m32
  local out
  if out=$("$cc" -c -o refused.o "$progs/$1" 2>&1); then fail "$1 built"; fi
  grep -q "$1:$2:[0-9]*: error: " <<<"$out" || fail "$1: $out"
  grep -q "$1:$2: note: .*-m32" <<<"$out" || fail "$1: $out"
  [[ ! -e refused.o ]] || fail "$1: the refused object is left"
}
if [[ $target == x86-64 ]]; then
  refused CUT.C 7
  refused KRPTR.C 6
  refused CUTPP.CPP 4  # (int)"x" in C++
  # NULL used as the number 0 cuts nothing: GCC's warning, and built.
  "$cc" -c -o nullzero.o "$progs/NULLZERO.C" 2>/dev/null || fail "NULLZERO.C refused"
else
  # The i386 kit: K&R with a pointer in an int runs as on DOS.
  "$cc" -m32 -o krptr "$progs/KRPTR.C" || fail "KRPTR.C -m32 does not build"
  run krptr.txt ./krptr
  row krptr.txt 1 "pointer in an int"
fi

# gettext called without <conio.h> is the kit's, not GCC's built-in or glibc's.
"$cc" -o unproto "$progs/UNPROTO.C" || fail "UNPROTO.C does not build"
[[ $(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched ./unproto) == "1 1 Q 1e" ]] ||
  fail "UNPROTO.C: $(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched ./unproto)"

# Names glibc has too: the kit's headers and glibc's in either order, in C
# and C++, with the driver and with the kit's flags alone (all warnings errors).
kit=(-I"$src/kit/include" -I"$src/lib")
for room in "" core bios dos devices host; do kit+=(-I"$src/platform/$room"); done
pairs=("libintl.h conio.h" "conio.h libintl.h" "stdlib.h time.h" "time.h dos.h" "dos.h time.h" "math.h stdlib.h")
for pair in "${pairs[@]}"; do
  read -r first second <<<"$pair"
  {
    printf '#include <%s>\n#include <%s>\n' "$first" "$second"
    printf '#include <conio.h>\n#include <dos.h>\n#include <stdlib.h>\n#include <math.h>\n'
    printf 'int f(void) { static char b[4]; struct date d; getdate(&d);\n'
    printf '  return gettext(1, 1, 2, 1, b) + random(6) + (int)pow10(2) + d.da_year; }\n'
  } >clash.c
  cp clash.c clash.cpp
  "$cc" -Wall -Werror -c -o clash.o clash.c || fail "$pair in C with the driver"
  "$cc" -Wall -Werror -c -o clash.o clash.cpp || fail "$pair in C++ with the driver"
  gcc -std=gnu17 -Wall -Wextra -Werror "${kit[@]}" -fsyntax-only clash.c || fail "$pair in C"
  g++ -std=c++17 -Wall -Wextra -Werror "${kit[@]}" -fsyntax-only clash.cpp || fail "$pair in C++"
done
# glibc's random() stays beside random(n) in C++.
printf '#include <stdlib.h>\nlong f() { return random() + random(3); }\n' >both.cpp
g++ -std=c++17 -Wall -Werror "${kit[@]}" -fsyntax-only both.cpp || fail "random() and random(n) in C++"

# <graphics.h> is a header of the kit; a BGI program builds and draws
# headless. An error in a header is reported in the header; an int far
# pointer is warned about.
out=$("$cc" -Wall -Werror -c -o bgi.o "$progs/BGI.C" 2>&1) || fail "BGI.C: $out"
out=$("$cc" -Wall -o bgidraw "$progs/BGIDRAW.C" 2>&1) || fail "BGIDRAW.C: $out"
out=$(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched ./bgidraw)
[[ $out == "9 2 14 0 1 639 1" ]] || fail "BGIDRAW.C: $out"
# Microsoft C's graph.h: text functions in a text mode, drawing in mode 13h.
"$cc" -Wall -o graphtxt "$progs/GRAPHTXT.C" || fail "GRAPHTXT.C does not build"
run graphtxt.txt ./graphtxt
row graphtxt.txt 2 "    Kontostand"
row graphtxt.txt 5 "         0123456789A"
row graphtxt.txt 6 "         BCDEFGHIJ"
row graphtxt.txt 7 "         ende"
row graphtxt.txt 10 "pos 3 5"
"$cc" -Wall -o graph13 "$progs/GRAPH13.C" || fail "GRAPH13.C does not build"
out=$(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched ./graph13)
[[ $out == "320 200 256 40 7 0 1" ]] || fail "GRAPH13.C: $out"
out=$("$cc" -c "$progs/BADHDR.C" 2>&1) && fail "BADHDR.C built"
grep -q "In file included from $progs/BADHDR.C:2" <<<"$out" || fail "BADHDR.C: $out"
grep -q "^$progs/bad.h:2:14: error" <<<"$out" || fail "BADHDR.C: $out"
grep -q "/quorvex-cc\." <<<"$out" && fail "BADHDR.C names the private copy: $out"
out=$("$cc" -c -o cells.o "$progs/CELLS.C" 2>&1) || fail "CELLS.C: $out"
[[ -z $out ]] || fail "CELLS.C: an int far pointer is warned about although it addresses words now: $out"

# Where 32-bit int still shows, the driver warns once a file: a 16-bit
# limit in arithmetic, sizeof(int) (a record or file sized with it).
printf 'int f(int x)\n{\n  return x > 32767 ? 1 : 0;\n}\nint n = sizeof(int) + 32767;\n' >limits.c
out=$("$cc" -c -o limits.o limits.c 2>&1) || fail "limits.c: $out"
[[ $(grep -c 'warning: ' <<<"$out") -eq 2 ]] || fail "limits.c: $out"
grep -q "^limits.c:3: warning: 32767 is a 16-bit int's limit" <<<"$out" || fail "limits.c: $out"
grep -q "^limits.c:5: warning: sizeof(int) is 4 here, 2 on DOS" <<<"$out" || fail "limits.c: $out"

# Screen cells through int far pointers (declared, a typedef, casts): every
# cell of the screen is drawn, none left blank between words.
"$cc" -o farcells "$progs/FARCELLS.C" || fail "FARCELLS.C does not build"
run farcells.txt ./farcells
letters=ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ
for r in $(seq 0 24); do
  want=${letters:$((r % 26)):80}
  [[ $(sed -n "$((r + 1))p" farcells.txt) == "$want" ]] || fail "FARCELLS.C row $r: $(sed -n "$((r + 1))p" farcells.txt)"
done

# Turbo C++'s C++: the old for scope, enum bool, implicit int, narrowing,
# jumps past initialisations, delete [n], literals as char *.
"$cc" -o oldcpp "$progs/OLDCPP.CPP" 2>oldcpp.err || { cat oldcpp.err; fail "OLDCPP.CPP does not build"; }
[[ $(QUORVEX_STDOUT=untouched ./oldcpp) == $'for: 3\ncount: 1 2 7\nbool: 1 1 4\ncase: 2 20 -1\ngoto: 1 6\nliteral: text 1\nold style: 42 40002' ]] ||
  fail "OLDCPP.CPP: $(QUORVEX_STDOUT=untouched ./oldcpp)"
# The copy keeps the lines: an error after the changed lines names its own line.
sed 's/return 0;/return undeclared;/' "$progs/OLDCPP.CPP" >oldcpp_err.cpp
out=$("$cc" -c -o oldcpp_err.o oldcpp_err.cpp 2>&1) && fail "oldcpp_err.cpp built"
want=$(grep -n 'return undeclared' oldcpp_err.cpp | cut -d: -f1)
grep -q "^oldcpp_err.cpp:$want:[0-9]*: error: .undeclared." <<<"$out" || fail "oldcpp_err.cpp: $out"

# gets in C++ (C++14 took it out), beside the stream headers, without a warning
# from the compiler (the linker's about gets itself names the user's file).
"$cc" -Wall -Werror -o askcpp "$progs/ASKCPP.CPP" 2>askcpp.err || { cat askcpp.err; fail "ASKCPP.CPP does not build"; }
grep -q "/quorvex-cc\." askcpp.err && fail "ASKCPP.CPP: the private copy is named: $(cat askcpp.err)"
[[ $(echo Ada | QUORVEX_HOST=headless QUORVEX_STDOUT=untouched ./askcpp) == "name? hello Ada" ]] ||
  fail "ASKCPP.CPP: $(echo Ada | QUORVEX_HOST=headless QUORVEX_STDOUT=untouched ./askcpp)"

# Turbo C's C: a tag first named in a prototype; functions called before
# their definitions of another type, each with a warning.
"$cc" -o tags "$progs/TAGS.C" 2>tags.err || { cat tags.err; fail "TAGS.C does not build"; }
[[ $(QUORVEX_STDOUT=untouched ./tags) == $'snake: sid 5 7\nhalf: 3.5 1.50' ]] || fail "TAGS.C: $(QUORVEX_STDOUT=untouched ./tags)"
grep -q "TAGS.C:21: warning: 'half' is called before it is declared" tags.err || fail "TAGS.C: $(cat tags.err)"
grep -q "TAGS.C:21: warning: 'scaled' is called before it is declared" tags.err || fail "TAGS.C: $(cat tags.err)"

# Records as Turbo C laid them: the bytes it wrote (int 2, long 4, byte
# offsets; -a: even offsets), the file it wrote on DOS read back, and
# scanf into narrowed fields leaving their neighbours alone. In C and C++.
# OLD.DAT as the program wrote it on DOS: two records; PAD is -a's byte after grade.
dos_records() {
  printf '\x03\x00BOB\0\0\0\0\0\0\0B'"$1"'\x10\x27\x00\x00\x01\x00\x02\x00\x03\x00' >OLD.DAT
  printf '\xff\xffEVE\0\0\0\0\0\0\0C'"$1"'\xff\xff\xff\xff\x64\x00\xc8\x00\x2c\x01' >>OLD.DAT
}
cp "$progs/RECORDS.C" records_cpp.cpp
# roll 0102h, "ADA" in 10, 'A', 100000, 90 80 70; then 4000000000 and -2.
tc_bytes='02 01 41 44 41 00 00 00 00 00 00 00 41 a0 86 01 00 5a 00 50 00 46 00 00 28 6b ee fe ff'
tc_word='02 01 41 44 41 00 00 00 00 00 00 00 41 00 a0 86 01 00 5a 00 50 00 46 00 00 28 6b ee fe ff'
# --records=host: the host's layout, and a wrong value named.
"$cc" --records=host -o rec_host "$progs/RECORDS.C" 2>/dev/null || fail "RECORDS.C --records=host does not build"
host_sizes="40 16"  # int 4, long 8 at 8-byte offsets
[[ $target == i386 ]] && host_sizes="32 8"
[[ $(echo | QUORVEX_HOST=headless QUORVEX_STDOUT=untouched ./rec_host | head -1) == "sizes: $host_sizes" ]] ||
  fail "--records=host: $(echo | QUORVEX_HOST=headless QUORVEX_STDOUT=untouched ./rec_host | head -1)"
out=$("$cc" --records=tiny -c -o rec.o "$progs/RECORDS.C" 2>&1) && fail "--records=tiny taken"
grep -q -- "--records=tiny: dos" <<<"$out" || fail "--records=tiny: $out"
for variant in "c:$progs/RECORDS.C:" "cpp:records_cpp.cpp:" "a:$progs/RECORDS.C:-a" "acpp:records_cpp.cpp:-a"; do
  IFS=: read -r name file flag <<<"$variant"
  "$cc" $flag -o "rec_$name" "$file" 2>rec.err || { cat rec.err; fail "RECORDS ($name) does not build"; }
  size=23 want_bytes=$tc_bytes pad=
  [[ $name == a* ]] && size=24 want_bytes=$tc_word pad='\x00'
  dos_records "$pad"
  got=$(echo "7 123456 88 3000000000" | QUORVEX_HOST=headless QUORVEX_STDOUT=untouched "./rec_$name")
  [[ $got == "sizes: $size 6"$'\nold: 2\n3 BOB B 10000 1 2 3\n-1 EVE C -1 100 200 300\nscanned: 7 A 123456 90 88 70 3000000000 -2' ]] ||
    fail "RECORDS ($name): $got"
  [[ $(od -An -tx1 -v STUDENTS.DAT | tr -s ' \n' ' ' | sed 's/^ //; s/ $//') == "$want_bytes" ]] ||
    fail "RECORDS ($name) wrote: $(od -An -tx1 -v STUDENTS.DAT)"
done

# Turbo C++'s records take cin >> into their fields, as any other variable.
cat >cinrec.cpp <<'CPP'
#include <iostream.h>
struct student { int roll; char name[10]; long fees; };
int main() { student s; cin >> s.roll >> s.fees; cout << sizeof(student) << " " << s.roll << " " << s.fees << endl; return 0; }
CPP
"$cc" -o cinrec cinrec.cpp 2>rec.err || { cat rec.err; fail "cin >> a record's field does not build"; }
[[ $(echo "7 123456" | QUORVEX_HOST=headless QUORVEX_STDOUT=untouched ./cinrec) == "16 7 123456" ]] ||
  fail "cin >> a record's field: $(echo "7 123456" | QUORVEX_HOST=headless QUORVEX_STDOUT=untouched ./cinrec)"

# A header's global without a value, in two files of one C program: one
# communal variable, as the DOS linkers made it.
printf 'int score;\nvoid add(void);\n' >SCORE.H
printf '#include "score.h"\nvoid add(void) { score += 2; }\n' >ADD.C
printf '#include <stdio.h>\n#include "SCORE.H"\nint main(void) { add(); add(); printf("%%d\\n", score); return 0; }\n' >SMAIN.C
"$cc" -o smain SMAIN.C ADD.C 2>rec.err || { cat rec.err; fail "a header's global in two files does not link"; }
[[ $(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched ./smain) == 4 ]] || fail "the communal global: $(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched ./smain)"

# As CC and CXX of CMake: its compiler checks pass, a program builds, and
# the dependency file names the user's header.
mkdir proj
cp -r "$progs/TDRIVE.C" "$progs/TDRVLIB.C" "$progs/tdrive.h" "$progs/inc" proj/
cat >proj/CMakeLists.txt <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(dosprog C CXX)
add_executable(tdrive TDRIVE.C TDRVLIB.C)
add_executable(vmain ${VMAIN_CPP})
CMAKE
CC=$cc CXX=$cc cmake -S proj -B proj/build -G Ninja -DVMAIN_CPP="$progs/VMAIN.CPP" >cmake.log 2>&1 ||
  { cat cmake.log; fail "CMake with CC=quorvex-cc"; }
cmake --build proj/build >>cmake.log 2>&1 || { cat cmake.log; fail "building with CMake"; }
deps=$(cd proj/build && ninja -t deps)
grep -q "$work/proj/tdrive.h" <<<"$deps" || fail "the dependency file does not name tdrive.h: $deps"
[[ $(cd proj/build && ninja -n | grep -c "Building") -eq 0 ]] || fail "CMake rebuilds an unchanged program"

# As CC of make: an object named after the source, linked by the driver.
mkdir mk
cp -r "$progs/TDRIVE.C" "$progs/TDRVLIB.C" "$progs/tdrive.h" "$progs/inc" mk/
printf 'tdrive: TDRIVE.o TDRVLIB.o\n\t$(CC) -o $@ TDRIVE.o TDRVLIB.o\n%%.o: %%.C\n\t$(CC) -c $<\n' >mk/Makefile
make -s -C mk CC="$cc" >make.log 2>&1 || { cat make.log; fail "make with CC=quorvex-cc"; }
run mk.txt mk/tdrive
row mk.txt 2 "header: Hallo 42 2"

# The user's files are as they were.
[[ $(cd "$progs" && find . -type f -exec sha256sum {} + | sort) == "$before" ]] || fail "the program's files were changed"
echo "driver: all passed"
