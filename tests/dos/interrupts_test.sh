#!/usr/bin/env bash
# Interrupt vectors and handlers in programs written for DOS
# (tests/dos/programs), built with quorvex-cc and run headless: the vector
# table read and changed through getvect/setvect, int 21h 25h/35h and
# pokes; handlers that name their registers (Turbo C, Microsoft C with
# _chain_intr, Turbo C++); a 1Ch tick counter ending a busy loop; a 09h
# keyboard handler that chains and one that does not; a loop polling the
# mouse through a press and a release; Ctrl+C and Ctrl+Break through 23h
# and 1Bh; a critical-error handler for a printer that is off.
# Usage: interrupts_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
cc=$build/quorvex-cc-build
progs=$src/tests/dos/programs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# run NAME [SCRIPT-TEXT] [ARGS...]: a headless run whose standard output is
# the program's own; the script (when not empty) gives its input.
run() {
  local prog=$1 script=${2:-}
  shift 2 || shift $#
  printf '%s' "$script" >"$prog.script"
  QUORVEX_HOST=headless QUORVEX_STDOUT=untouched QUORVEX_SCRIPT="$prog.script" timeout 60 "./$prog" "$@"
}
# expect NAME GOT WANT: the program's output is exactly WANT.
expect() { [[ $2 == "$3" ]] || fail "$1: got '$2', want '$3'"; }

for f in VECTORS.C REGFRAME.C REGFRAME.CPP TICKS.C KBDHOOK.C MOUSEPOL.C BREAK.C CRITERR.C KEEP.C; do
  "$cc" -o "${f/./_}" "$progs/$f" || fail "$f does not build"
done

# The driver ties register parameters of interrupt functions only: not a
# handler without them, not one in a comment or a string, not a prototype.
cat >tie.c <<'PROG'
#include <dos.h>
void interrupt plain(void) {}
void interrupt named(unsigned bp, unsigned di) { di = bp; }
/* void interrupt commented(unsigned bp) { } */
const char *text = "void interrupt quoted(unsigned bp) { }";
void interrupt declared(unsigned bp, unsigned di);
void _interrupt _far ms(unsigned _es, unsigned _ds)
{
    _ds = _es;
}
PROG
"$cc" -E tie.c >tie.i || fail "tie.c does not preprocess"
expect "handlers tied" "$(grep -c 'quorvex_frame_bind((' tie.i)" 2
grep -q 'quorvex_frame_bind((0), quorvex_frame_vars' tie.i || fail "Turbo C's order not used: $(grep frame_bind tie.i)"
grep -q 'quorvex_frame_bind((1), quorvex_frame_vars' tie.i || fail "Microsoft C's order not used: $(grep frame_bind tie.i)"
"$cc" -c -o tie.o tie.c || fail "tie.c does not compile"
# The lines keep their numbers: an error after a tied handler names its own.
printf '#include <dos.h>\nvoid interrupt h(unsigned bp)\n{\n    bp = 1;\n    no_such_name = 2;\n}\n' >late.c
if out=$("$cc" -c -o late.o late.c 2>&1); then fail "late.c compiled"; fi
grep -q "late.c:5:" <<<"$out" || fail "the error is not on line 5: $out"

expect "the vector table" "$(run VECTORS_C)" "bios 1Ch F000, poke same
mine program, poke same
25h restores yes
poke sets yes
empty 1234 null"

# 1000h + 0234h, its complement, DI + 1 and carry; Microsoft C's handler
# doubles BX into CX, then chains to the Turbo C one.
expect "register frames in C" "$(run REGFRAME_C)" "turbo ax 1234 dx EDCB si 4001 carry 1
msc ax 0300 cx 0200 si 0008 carry 1"
expect "register frames in C++" "$(run REGFRAME_CPP)" "c++ ax 2222 bx 1111 cx 0042
cursor 7 3"

ticks_done="ticks 18
bios 18
restored yes"
# A loop that reads the time (int 1Ah) between ticks: each read moves the
# virtual clock by a millisecond.
expect "1Ch ticks, polling the clock" "$(run TICKS_C "" poll)" "$ticks_done"
# The handler counts while the program waits in delay(1000).
expect "1Ch ticks during a delay" "$(run TICKS_C "" delay)" "during delay 18"
# disable() holds the ticks back for two seconds; enable() lets the one the
# controller kept in.
expect "1Ch ticks masked" "$(run TICKS_C "" masked)" "masked 0, at enable 1, then counting"
# A loop that only computes: the clock moves by the processor time it uses.
# ThreadSanitizer holds signals until the program calls the C library, which
# this loop never does: there the loop would not end.
if ldd ./TICKS_C 2>/dev/null | grep -q libtsan; then
  echo "1Ch ticks of a computing loop: skipped under ThreadSanitizer"
else
  expect "1Ch ticks, computing" "$(run TICKS_C "")" "$ticks_done"
  # Keys reach a 09h handler while the program computes.
  expect "09h while computing" "$(run KBDHOOK_C $'wait 50\nkey a\nkey b\n' busy)" "makes 2 breaks 2 last 30
buffer empty"
fi

# a is scan code 1Eh, b 30h: two makes, two breaks. The keys come once the
# program has hooked 09h (the PC boots before main: a key typed before the
# hook goes to the BIOS, as on the PC).
expect "09h chained" "$(run KBDHOOK_C $'wait 50\nkey a\nkey b\n' chain)" "makes 2 breaks 2 last 30
buffer ab"
expect "09h not chained" "$(run KBDHOOK_C $'wait 50\nkey a\nkey b\n')" "makes 2 breaks 2 last 30
buffer empty"

# down, a wait, up: the program polls through the wait with the button held.
expect "mouse polled through a wait" "$(run MOUSEPOL_C $'down left\nwait 200\nup left\n')" \
  "down after none, up after polls"
# A click: the press is seen by the first poll, the release by the next.
expect "mouse polled through a click" "$(run MOUSEPOL_C $'click 5 5\n')" "down after none, up after none"

# Ctrl+C and Ctrl+Break reach ctrlbrk's handler at DOS's console read (and
# are not read as characters); Ctrl+Break reaches 1Bh first.
expect "Ctrl+Break through 23h" "$(run BREAK_C $'key a\nkey Ctrl+C\nkey Ctrl+Break\nkey b\nkey q\n')" \
  "23h 2, 1Bh 1, read 3"
# No printer on LPT1: the write times out, int 24h gets a write fault on a
# character device being written (AH 81h) with LPT1's header at BP:SI.
expect "critical error for a printer that is off" "$(run CRITERR_C)" \
  "asked twice error 0A device LPT1     ah 81 write failed"
# keep(): the resident program's handler runs on until the script has run
# out (a second), then it ends with keep's status and says why on stderr.
status=0
out=$(run KEEP_C $'wait 1000\nkey a\n' 2>keep.err) || status=$?
expect "keep's status" "$status" 3
expect "a resident program's handler" "$out" "resident ticks 18"
grep -q "stays resident (keep)" keep.err || fail "keep says nothing: $(cat keep.err)"
echo "interrupts: ok"
