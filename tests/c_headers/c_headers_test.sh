#!/usr/bin/env bash
# Every public header compiles on its own as C (C99 and C11, pedantic, all
# warnings errors) and as C++17; the headers that are C++ only refuse C with
# their message. A C program then links against both releases and runs on
# the headless PC, and a C++ program includes <quorvex.h> with <ncurses.h>.
set -euo pipefail
src=$1 build=$2 cc=$3 cxx=$4
read -r -a link_flags <<<"${5:-}"  # the sanitizer runtimes, for that build
read -r -a link_libs <<<"${6:-}"   # what the static libraries need (libpng)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A program's include path: the build tree's include/, laid out as installed.
includes=(-I"$build/include")

c_headers=(lib/quorvex.h lib/release.h lib/colours.h platform/c_binding.h platform/pc.h lib/input/keys.h lib/screen/screen.h lib/window/window.h
  lib/input/keyboard.h lib/input/input.h lib/menu/menu.h lib/mouse/mouse.h lib/printer/printer.h
  lib/util/util.h)
cxx_only=(platform/core/settings.h platform/host/host.h platform/host/headless.h)

for release in 210 100; do
  for h in "${c_headers[@]}"; do
    printf '#include <quorvex/%s>\nint quorvex_header_user;\n' "$(basename "$h")" >"$work/one.c"
    for std in c99 c11; do
      "$cc" -std=$std -pedantic -Wall -Wextra -Werror -DQUORVEX_RELEASE=$release "${includes[@]}" \
        -fsyntax-only "$work/one.c" || fail "$h as $std (release $release)"
    done
    cp "$work/one.c" "$work/one.cpp"
    "$cxx" -std=c++17 -pedantic -Wall -Wextra -Werror -DQUORVEX_RELEASE=$release "${includes[@]}" \
      -fsyntax-only "$work/one.cpp" || fail "$h as C++17 (release $release)"
  done
done
for h in "${cxx_only[@]}"; do
  printf '#include <quorvex/%s>\n' "$(basename "$h")" >"$work/one.c"
  if out=$("$cc" -std=c99 "${includes[@]}" -fsyntax-only "$work/one.c" 2>&1); then
    fail "$h compiled as C"
  fi
  grep -q "this header is C++ only" <<<"$out" || fail "$h in C: $out"
  printf '#include <quorvex/%s>\n' "$(basename "$h")" >"$work/one.cpp"
  "$cxx" -std=c++17 -Wall -Wextra -Werror "${includes[@]}" -fsyntax-only "$work/one.cpp" || fail "$h as C++17"
done

# A C program on both releases: the screen, a window, a menu list from C's
# variadic call, the mouse layer and the PC's own functions.
cat >"$work/prog.c" <<'PROG'
#include <stdio.h>
#include <quorvex.h>

int main(void)
{
    int16_t opened, choice, closed;
    uint8_t title;
    scr_init();
    opened = win_open(" C ", 10, 5, 40, 12, 15, 1, 0);
    win_goto(1, 1);
    choice = menu_list(15, 1, 4, 10, "Eins", "Zwei", "Drei", NULL);
    title = scr_char_at(10, 5);
    closed = win_close(win_count);
    printf("release=%d open=%d choice=%d close=%d windows=%d corner=%u columns=%u\n", QUORVEX_RELEASE, opened,
           choice, closed, win_count, (unsigned)title, (unsigned)pc_peekb(0x40, 0x4A));
    return 0;
}
PROG
printf 'key Down\nkey Down\nkey Enter\n' >"$work/script"
for lib in quorvex:210 quorvex100:100; do
  name=${lib%%:*} release=${lib##*:}
  "$cc" -std=c99 -pedantic -Wall -Wextra -Werror -DQUORVEX_RELEASE=$release "${includes[@]}" -c "$work/prog.c" \
    -o "$work/prog_$name.o"
  "$cxx" "${link_flags[@]}" -o "$work/prog_$name" "$work/prog_$name.o" "$build/lib$name.a" "${link_libs[@]}"
  out=$(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched QUORVEX_SCRIPT="$work/script" "$work/prog_$name")
  echo "$out"
  [ "$out" = "release=$release open=0 choice=3 close=0 windows=0 corner=218 columns=80" ] || fail "$name: $out"
done

# A program for DOS that defines its own global register block named regs
# (as many did) links with the kit and the library.
cat >"$work/own_regs.c" <<'PROG'
#include <stdio.h>
#include <dos.h>
#include <conio.h>

union REGS regs;

int main(void)
{
    regs.h.ah = 0x0F;
    int86(0x10, &regs, &regs);
    printf("mode=%d ", regs.h.al);
    gotoxy(5, 3);
    printf("row=%d\n", wherey());
    return 0;
}
PROG
"$cc" -std=c99 -Wall -Wextra -Werror -I"$src/kit/include" "${includes[@]}" -c "$work/own_regs.c" -o "$work/own_regs.o"
"$cxx" "${link_flags[@]}" -o "$work/own_regs" "$work/own_regs.o" "$build/libquorvex_dos.a" "$build/libquorvex.a" "${link_libs[@]}"
out=$(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched "$work/own_regs")
[ "$out" = "mode=3 row=3" ] || fail "own regs: $out"

# A C program's clock() is the kit's: timer ticks, 18.2 a second, on the
# PC's clock (18 or 19 over a delay of a second, on the headless clock).
cat >"$work/ticks.c" <<'PROG'
#include <stdio.h>
#include <time.h>
#include <dos.h>

int main(void)
{
    clock_t start = clock();
    delay(1000);
    printf("ticks=%ld tck=%.1f\n", (long)(clock() - start), (double)CLK_TCK);
    return 0;
}
PROG
"$cc" -std=c99 -Wall -Wextra -Werror -I"$src/kit/include" "${includes[@]}" -c "$work/ticks.c" -o "$work/ticks.o"
"$cxx" "${link_flags[@]}" -o "$work/ticks" "$work/ticks.o" "$build/libquorvex_dos.a" "$build/libquorvex.a" "${link_libs[@]}"
out=$(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched "$work/ticks")
[ "$out" = "ticks=18 tck=18.2" ] || [ "$out" = "ticks=19 tck=18.2" ] || fail "clock() of a C program: $out"

# The DOS kit's headers, each on its own, in both languages.
for h in dos.h conio.h bios.h mem.h alloc.h stdlib.h string.h math.h values.h time.h io.h dir.h process.h stdio.h sys/stat.h; do
  printf '#include <%s>\nint quorvex_header_user;\n' "$h" >"$work/one.c"
  for std in c99 c11; do
    "$cc" -std=$std -pedantic -Wall -Wextra -Werror -I"$src/kit/include" -fsyntax-only "$work/one.c" || fail "$h as $std"
  done
  cp "$work/one.c" "$work/one.cpp"
  "$cxx" -std=c++17 -pedantic -Wall -Wextra -Werror -I"$src/kit/include" -fsyntax-only "$work/one.cpp" || fail "$h as C++17"
done

# Turbo C++'s stream headers, C++ only.
for h in iostream.h fstream.h iomanip.h strstrea.h; do
  printf '#include <%s>\nint quorvex_header_user;\n' "$h" >"$work/one.cpp"
  "$cxx" -std=c++17 -pedantic -Wall -Wextra -Werror -I"$src/kit/include" -fsyntax-only "$work/one.cpp" || fail "$h as C++17"
done

# Each DOS header declares only its own names: with <dos.h>, <bios.h>,
# <mem.h> and <alloc.h> the console names are free for a program's own use,
# and with <conio.h> the names of <dos.h>.
printf '#include <dos.h>\n#include <bios.h>\n#include <mem.h>\n#include <alloc.h>\n%s\n' \
  'double gotoxy, getch, getche, kbhit, putch, cputs, cprintf, clrscr, window, textattr, wherex;' >"$work/names.c"
"$cc" -std=c99 -Wall -Wextra -Werror -I"$src/kit/include" -fsyntax-only "$work/names.c" || fail "<dos.h> takes console names"
printf '#include <conio.h>\n%s\n' \
  'double int86, intdos, peekb, pokeb, delay, sound, nosound, bioskey, farmalloc, movedata, segread;' >"$work/names.c"
"$cc" -std=c99 -Wall -Wextra -Werror -I"$src/kit/include" -fsyntax-only "$work/names.c" || fail "<conio.h> takes names of <dos.h>"

# The colour names live beside conio.h's BLACK...WHITE, with the same
# values, in both languages.
cat >"$work/colours.c" <<'PROG'
#include <conio.h>
#include <quorvex.h>
typedef char same_values[((int)COLOUR_WHITE == (int)WHITE && (int)COLOUR_BROWN == (int)BROWN &&
                          (int)COLOUR_BLUE == (int)BLUE && (int)COLOUR_LIGHTGRAY == (int)LIGHTGRAY &&
                          (int)COLOUR_DARKGRAY == (int)DARKGRAY && (int)COLOUR_YELLOW == (int)YELLOW) ? 1 : -1];
int colour_user(void) { textcolor(WHITE); return win_open(" ", 1, 1, 20, 5, COLOUR_WHITE, COLOUR_BLUE, 0); }
PROG
"$cc" -std=c99 -Wall -Wextra -Werror -I"$src/kit/include" "${includes[@]}" -fsyntax-only "$work/colours.c" ||
  fail "colours.h beside conio.h in C"
cp "$work/colours.c" "$work/colours.cpp"
"$cxx" -std=c++17 -Wall -Wextra -Werror -I"$src/kit/include" "${includes[@]}" -fsyntax-only "$work/colours.cpp" ||
  fail "colours.h beside conio.h in C++"

# Interrupt functions and vectors in the shapes programs wrote them compile
# cleanly, as C99 and as C++17: a handler, the saved old vector, getvect
# and setvect with each, _chain_intr, disable/enable.
cat >"$work/vectors.c" <<'PROG'
#include <dos.h>
static volatile unsigned ticks;
static void interrupt (*old_tick)();
static void interrupt tick(void) { ++ticks; old_tick(); }
static void interrupt _far chained(void) { _chain_intr(old_tick); }
int main(void) {
    old_tick = getvect(0x1C);
    setvect(0x1C, tick);
    disable();
    enable();
    _dos_setvect(0x1C, chained);
    setvect(0x1C, old_tick);
    return getvect(0x1C) == old_tick ? 0 : 1;
}
PROG
"$cc" -std=c99 -pedantic -Wall -Wextra -Werror -I"$src/kit/include" -fsyntax-only "$work/vectors.c" ||
  fail "the interrupt declarations do not compile as C99"
sed -e 's/interrupt (\*old_tick)()/interrupt (*old_tick)(...)/' -e 's/tick(void)/tick(...)/' -e 's/chained(void)/chained(...)/' \
  "$work/vectors.c" >"$work/vectors.cpp"
"$cxx" -std=c++17 -pedantic -Wall -Wextra -Werror -I"$src/kit/include" -fsyntax-only "$work/vectors.cpp" ||
  fail "the interrupt declarations do not compile as C++17"

# C++ keeps its linkage: <quorvex.h> and <ncurses.h> together, both
# scr_init and both beep named.
if [ -f /usr/include/ncurses.h ]; then
  cat >"$work/both.cpp" <<'PROG'
#include <ncurses.h>
#include <quorvex.h>
void use() {
    scr_init();
    ::scr_init("dump");
    beep(1331, 10);
    ::beep();
}
PROG
  "$cxx" -std=c++20 -Wall -Wextra -Werror "${includes[@]}" -fsyntax-only "$work/both.cpp" || fail "quorvex.h with ncurses.h"
fi
# The library's headers shadow no other library's: with the library's
# include path, <menu.h> is still ncurses' menu library.
if [ -f /usr/include/menu.h ]; then
  printf '#include <menu.h>\nvoid use(void) { MENU *m = new_menu(0); free_menu(m); }\n' >"$work/menus.c"
  "$cc" -std=c99 -Wall -Wextra -Werror "${includes[@]}" -fsyntax-only "$work/menus.c" || fail "ncurses' <menu.h> shadowed"
fi
echo "c headers: ok"
