#!/usr/bin/env bash
# Installs the build into a scratch prefix, builds an outside application
# against it with find_package (both releases) and with pkg-config, runs them
# headless, checks the releases the package reports, the manual page and the
# reference; the same for a C program written for DOS with the DOS porting
# kit (quorvex::dos, pkg-config quorvex-dos); and that `uninstall` takes
# every installed file away again.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S "$here/consumer" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/cmake" >/dev/null

pcdir=$(dirname "$(find "$work/prefix" -name quorvex.pc | head -n 1)")
# shellcheck disable=SC2046
g++ -o "$work/consumer_pc" "$here/consumer/main.cpp" $(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags --libs quorvex)
for pair in quorvex=2.10.0 quorvex100=1.00; do
  version=$(PKG_CONFIG_PATH="$pcdir" pkg-config --modversion "${pair%%=*}")
  [ "$version" = "${pair#*=}" ] || { echo "${pair%%=*}.pc says Version $version" >&2; exit 1; }
done

printf 'click 10 5\ntype x\n' >"$work/script"
for program in "$work/cmake/consumer" "$work/cmake/consumer100" "$work/consumer_pc"; do
  # The result line goes to the real standard output, not the PC's screen.
  out=$(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched QUORVEX_SCRIPT="$work/script" "$program")
  echo "$out"
  [ "$out" = "text=Hallo clicks=1 key=x present=1" ]
done

# A C program on both releases through pkg-config.
printf 'key Down\nkey Enter\n' >"$work/c_script"
for pc in quorvex:210 quorvex100:100; do
  # shellcheck disable=SC2046
  cc -std=c99 -Wall -Wextra -o "$work/c_${pc%%:*}" "$here/consumer/c_program.c" \
    $(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags --libs "${pc%%:*}")
  out=$(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched QUORVEX_SCRIPT="$work/c_script" "$work/c_${pc%%:*}")
  echo "$out"
  [ "$out" = "release=${pc##*:} choice=2 windows=0" ]
done

# A C-only CMake project links: the targets carry the C++ runtime.
cmake -S "$here/c_consumer" -B "$work/c_cmake" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/c_cmake" >/dev/null
for pair in c_program:210 c_program100:100; do
  out=$(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched QUORVEX_SCRIPT="$work/c_script" "$work/c_cmake/${pair%%:*}")
  [ "$out" = "release=${pair##*:} choice=2 windows=0" ] || { echo "C-only ${pair%%:*}: $out" >&2; exit 1; }
done

# The library's headers lie under their own name: plain quorvex gives
# <quorvex.h> and <quorvex/window.h>, never a bare <window.h>; the DOS kit
# still gives the old plain names.
if printf '#include <window.h>\n' | cc -x c -fsyntax-only $(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags quorvex) - 2>/dev/null; then
  echo "<window.h> was found through pkg-config quorvex" >&2
  exit 1
fi
# shellcheck disable=SC2046
cc -o "$work/old_names" "$here/consumer/old_names.c" $(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags --libs quorvex-dos)
for program in "$work/old_names" "$work/c_cmake/old_names"; do
  out=$(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched "$program")
  [ "$out" = "old names windows=0" ] || { echo "$program: $out" >&2; exit 1; }
done

# The DOS kit: its headers are found only when asked for.
# shellcheck disable=SC2046
cc -o "$work/dos_pc" "$here/consumer/dos_program.c" $(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags --libs quorvex-dos)
if printf '#include <dos.h>\n' | g++ -x c++ -fsyntax-only $(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags quorvex) - 2>/dev/null; then
  echo "<dos.h> was found without the DOS kit" >&2
  exit 1
fi
# The installed driver finds the kit from its own place.
cp "$here/consumer/dos_program.c" "$work/DOSPROG.C"
"$work/prefix/bin/quorvex-cc" -o "$work/dos_cc" "$work/DOSPROG.C"
# And as tcc, bcc and cl from libexec/quorvex/dos-bin, as a makefile finds them on PATH.
for name in tcc bcc cl; do
  [ -L "$work/prefix/libexec/quorvex/dos-bin/$name" ] || { echo "no $name in libexec/quorvex/dos-bin" >&2; exit 1; }
done
(cd "$work" && PATH="$work/prefix/libexec/quorvex/dos-bin:$PATH" tcc -ml -edos_tcc DOSPROG.C)
[ -f "$work/DOSPROG.OBJ" ] || { echo "tcc kept no DOSPROG.OBJ" >&2; exit 1; }
printf 'type k\n' >"$work/dos_script"
programs=("$work/cmake/dos_program" "$work/dos_pc" "$work/c_cmake/dos_program" "$work/dos_cc" "$work/dos_tcc")
# And for i386 where the build made the i386 kit (it is installed beside the rest).
if [ -d "$build/i386" ]; then
  "$work/prefix/bin/quorvex-cc" -m32 -o "$work/dos_cc32" "$work/DOSPROG.C"
  # The ELF class byte: 1 for a 32-bit program.
  [ "$(od -An -tx1 -j4 -N1 "$work/dos_cc32" | tr -d ' ')" = 01 ] || { echo "quorvex-cc -m32 made no i386 program" >&2; exit 1; }
  programs+=("$work/dos_cc32")
fi
for program in "${programs[@]}"; do
  out=$(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched QUORVEX_SCRIPT="$work/dos_script" "$program")
  echo "$out"
  [ "$out" = "cell=DO attr=4F key=k wherex=5 windows=0" ]
done

# The installed examples build with their Makefile against the prefix.
cp -r "$work/prefix/share/doc/quorvex/examples" "$work/examples"
PKG_CONFIG_PATH="$pcdir" make -s -C "$work/examples" >/dev/null
printf 'key Esc\n' >"$work/esc"
QUORVEX_HOST=headless QUORVEX_SCRIPT="$work/esc" "$work/examples/menus/menus" >/dev/null
for program in forms/forms dos/bildschm dos/konsole dos/dosgoto dos/menue; do
  [ -x "$work/examples/$program" ] || { echo "the examples' Makefile made no $program" >&2; exit 1; }
done

[ -f "$work/prefix/share/man/man3/quorvex.3" ] || { echo "no manual page" >&2; exit 1; }
if command -v doxygen >/dev/null; then
  [ -f "$work/prefix/share/doc/quorvex/html/index.html" ] || { echo "no reference" >&2; exit 1; }
fi

cmake --build "$build" --target uninstall >/dev/null
left=$(find "$work/prefix" -type f)
[ -z "$left" ] || { echo "uninstall left: $left" >&2; exit 1; }
echo "uninstall removed every file"
