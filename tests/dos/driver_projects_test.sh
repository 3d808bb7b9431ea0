#!/usr/bin/env bash
# A project as its author built it: quorvex-cc builds the program a Turbo C
# project file names (Turbo C 2.0's text form; the file list inside Turbo
# C++'s binary form), and answers as tcc, bcc and cl (the links in
# BUILD_DIR/dos-bin) with their option syntax, so that the project's own
# makefile runs under make. Usage: driver_projects_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
cc=$build/quorvex-cc-build
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
fresh() { rm -rf p && mkdir p && cp "$src"/tests/dos/programs/proj/* p/ && cd p; }
says() {  # says PROGRAM TEXT: the program's standard output is TEXT
  local got
  got=$(QUORVEX_STDOUT=untouched "$1")
  [[ $got == "$2" ]] || fail "$1 printed '$got', want '$2'"
}
turbo="Turbo C 400 score 142"

# Turbo C 2.0's text project: one file a line, dependencies in parentheses,
# CR LF, names in another case than the files'. The program is the
# project's name.
fresh
printf 'game.c (game.h)\r\nutil.c\r\n\x1a' >GAME.PRJ
"$cc" GAME.PRJ || fail "GAME.PRJ (text) does not build"
says ./GAME "$turbo"
"$cc" -ml -o named GAME.PRJ || fail "-o with a project"
says ./named "Turbo C 400 large score 142"
# A project naming a file that is not there: refused, naming both.
printf 'GAME.C\r\nLOST.C\r\n' >LOST.PRJ
out=$("$cc" LOST.PRJ 2>&1) && fail "LOST.PRJ built"
grep -q "LOST.PRJ: names LOST.C, which is not in" <<<"$out" || fail "LOST.PRJ: $out"
cd ..

# Turbo C++'s binary project: a signature, settings, folders, and the file
# list among them with the folders the files stood in on DOS; a header
# named as a dependency and a file no longer there are not sources, and a
# file named twice (by its name and by its DOS path) is built once.
fresh
{
  printf 'Turbo C Project File\x1a\x00\x01\x02\x00\x10\x00'
  printf 'C:\\TC\\INCLUDE\x00\x00\x12C:\\TC\\LIB\x00\x03\x00'
  printf '\x05\x00\x0fC:\\GAMES\\GAME.C\x00\x20\x00\x00\x07GAME.H\x00\xff\x00'
  printf '\x05\x00\x0fC:\\GAMES\\UTIL.C\x00\x33\x01\x00\x00'
  printf '\x09\x00OLDMAIN.C\x00\x00\x00\x00\xe0\x01'
  printf '\x06\x00UTIL.C\x00\x00'
} >GAME.PRJ
"$cc" GAME.PRJ || fail "GAME.PRJ (binary) does not build"
says ./GAME "$turbo"
cd ..

# As tcc, bcc and cl: objects named .OBJ after the name given, the program
# named by -e or /Fe without .EXE, the compiler's own folders (C:\TC\INCLUDE)
# the kit's, the models' macros.
export PATH=$build/dos-bin:$PATH
fresh
tcc -ml -IC:\\TC\\INCLUDE -w- -c game.c || fail "tcc -c"
[[ -f game.obj ]] || fail "tcc -c game.c wrote no game.obj: $(ls)"
tcc -ml -c UTIL.C && [[ -f UTIL.OBJ ]] || fail "tcc -c UTIL.C wrote no UTIL.OBJ: $(ls)"
tcc -eGAME.EXE game.obj UTIL.OBJ || fail "tcc linking .OBJ files"
says ./GAME "Turbo C 400 large score 142"
bcc -ml -eBGAME game.c util.c || fail "bcc"
says ./BGAME "Borland C++ 410 large score 142"
[[ -f game.obj && -f util.obj ]] || fail "bcc keeps no objects: $(ls)"
cl /AL /Fe MGAME.EXE /c GAME.C UTIL.C || fail "cl /c"
[[ -f GAME.OBJ ]] || fail "cl /c wrote no GAME.OBJ"
cl /AL /Fe MGAME.EXE GAME.OBJ UTIL.OBJ || fail "cl linking"
says ./MGAME "Microsoft C 600 large score 142"
cl /AS /W3 /Ox /nologo /FeSMALL GAME.C UTIL.C || fail "cl /AS"
says ./SMALL "Microsoft C 600 score 142"
# An output over a source is refused here too.
out=$(tcc -eGAME.C game.c 2>&1) && fail "tcc -eGAME.C built"
grep -q "is the program's file" <<<"$out" || fail "tcc -eGAME.C: $out"
cd ..

# The project's own makefile, with tcc, bcc or cl first on PATH.
fresh
cat >MAKEFILE <<'MAKE'
CFLAGS = -ml -w- -IC:\TC\INCLUDE
.SUFFIXES: .obj .c
game.exe: game.obj util.obj
	tcc $(CFLAGS) -egame game.obj util.obj
.c.obj:
	tcc $(CFLAGS) -c $<
game.obj: game.c game.h
util.obj: util.c game.h
MAKE
mv GAME.C game.c && mv UTIL.C util.c
make -s -f MAKEFILE >make.log 2>&1 || { cat make.log; fail "make with tcc"; }
says ./game "Turbo C 400 large score 142"
cat >MSC.MAK <<'MAKE'
mgame.exe: game.c util.c game.h
	cl /AL /W3 /Fe mgame.exe game.c util.c
MAKE
make -s -f MSC.MAK >make.log 2>&1 || { cat make.log; fail "make with cl"; }
says ./mgame "Microsoft C 600 large score 142"
echo "driver projects: all passed"
