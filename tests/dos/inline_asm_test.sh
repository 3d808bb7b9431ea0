#!/usr/bin/env bash
# Inline assembly built by quorvex-cc and run on the PC's 8086 (programs in
# tests/dos/programs): Turbo C's asm lines, Borland's asm { }, Microsoft C's
# _asm in C++; each runs headless and its screen or output is checked; an
# instruction the 8086 cannot run is refused with the file and line.
# Usage: inline_asm_test.sh BUILD_DIR SOURCE_DIR [sanitize]
set -euo pipefail
build=$1 src=$2 sanitize=${3:-}
cc=$build/quorvex-cc-build
progs=$src/tests/dos/programs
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
run() { QUORVEX_HOST=headless QUORVEX_SCREEN_DUMP=$1 "${@:2}"; }

# Mode 1 through int 10h, the cursor hidden, a key read through int 16h.
"$cc" -o asmmode "$progs/ASMMODE.C" || fail "ASMMODE.C does not build"
printf 'key a\n' >key.script
QUORVEX_SCRIPT=key.script run asmmode.txt ./asmmode
row asmmode.txt 1 "mode 1 cols 40 cursor 2000"
row asmmode.txt 2 "key 1E61 ax "
[[ $(sed -n 1p asmmode.txt | wc -L) -le 40 ]] || fail "mode 1 is not 40 columns: $(sed -n 1p asmmode.txt)"

# rep movsw into B800h, repne scasb, outsb, mul and div, cli in pushf/popf.
"$cc" -o asmcells "$progs/ASMCELLS.C" || fail "ASMCELLS.C does not build"
run asmcells.txt ./asmcells
row asmcells.txt 1 "ASM!"
row asmcells.txt 3 "len 12 gate 3"
row asmcells.txt 4 "mul 4:37856 div 42857 r 1"
row asmcells.txt 5 "if inside 0 after 1"

# Far pointers: a segment and an offset; one to the program's own memory stops it.
"$cc" -o asmfar "$progs/ASMFAR.C" || fail "ASMFAR.C does not build"
if QUORVEX_HOST=headless QUORVEX_SCREEN_DUMP=asmfar.txt ./asmfar 2>asmfar.err; then fail "ASMFAR.C went on"; fi
row asmfar.txt 1 "A"
row asmfar.txt 2 "B"
row asmfar.txt 3 "B800:0000 A moved 160"
grep -q "ASMFAR.C:23: the inline assembly stopped: a far pointer outside the PC's memory: to the program's own memory" asmfar.err ||
  fail "ASMFAR.C: $(cat asmfar.err)"
grep -q "not reached" asmfar.txt && fail "ASMFAR.C ran past the refused block"

# A far constant is its segment and offset (the sanitizer build has no far constants).
if [[ $sanitize != sanitize ]]; then
  "$cc" -o asmfark "$progs/ASMFARK.C" || fail "ASMFARK.C does not build"
  run asmfark.txt ./asmfark
  row asmfark.txt 1 "K"
  row asmfark.txt 2 "B800:0000 K"
fi

# Labels: loop to a C label, jumps between blocks and C, goto into a block;
# a local, a parameter and struct fields; push in one statement, pop in a later one.
"$cc" -o asmloop "$progs/ASMLOOP.C" || fail "ASMLOOP.C does not build"
[[ $(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched ./asmloop) == "sum 5050 x -10 tag c local 7 count 8" ]] ||
  fail "ASMLOOP.C: $(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched ./asmloop)"

# The same block in Microsoft C's _asm { } with ; comments, in C++.
"$cc" -o mscasm "$progs/MSCASM.CPP" || fail "MSCASM.CPP does not build"
[[ $(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched ./mscasm) == "x -10 tag c local 7 big -69999 bx 5" ]] ||
  fail "MSCASM.CPP: $(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched ./mscasm)"

# asm in a header of the program's and in the source that includes it, in C++.
mkdir hdr
printf '#ifndef VIDEO_H\n#define VIDEO_H\nstatic void set_mode(unsigned char m) { asm { mov ah, 0; mov al, m; int 10h } }\n#endif\n' >hdr/VIDEO.H
printf '#include <stdio.h>\n#include "video.h"\nint main() { set_mode(3); int v = 1; asm add v, 2\n printf("%%d\\n", v); return 0; }\n' >hdr/MAIN.CPP
"$cc" -o hdr/main hdr/MAIN.CPP || fail "asm in a header and its source does not build"
[[ $(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched hdr/main) == 3 ]] || fail "hdr/MAIN.CPP: $(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched hdr/main)"

# Instructions outside the 8086's: refused, each naming the file, its line
# and the instruction; one in a branch of #if left out is no error.
if out=$("$cc" -o asmbad "$progs/ASMBAD.C" 2>&1); then fail "ASMBAD.C built"; fi
grep -q "ASMBAD.C:5:[0-9]*: error: inline assembly: \`mov eax, cr0\`: the register eax" <<<"$out" || fail "ASMBAD.C: $out"
grep -q "ASMBAD.C:8:[0-9]*: error: inline assembly: \`fld st(1)\`" <<<"$out" || fail "ASMBAD.C: $out"
[[ $(grep -c "error: inline assembly" <<<"$out") -eq 2 ]] || fail "ASMBAD.C: not two errors: $out"
[[ ! -e asmbad ]] || fail "ASMBAD.C: a program was left"
# The C function's frame through BP is refused; BP set by the block itself is its own.
printf 'int f(int a)\n{\n    asm mov ax, [bp+4]\n    return a;\n}\n' >frame.c
if out=$("$cc" -c -o frame.o frame.c 2>&1); then fail "[bp+4] of the C frame built"; fi
grep -q "frame.c:3:[0-9]*: error: inline assembly: .*through BP" <<<"$out" || fail "frame.c: $out"
printf 'int f(void)\n{\n    asm { push bp; mov bp, sp; push 7; mov ax, [bp-2]; mov sp, bp; pop bp }\n    return 0;\n}\n' >own.c
"$cc" -c -o own.o own.c || fail "a frame of the block's own refused"
echo "inline assembly: all passed"
