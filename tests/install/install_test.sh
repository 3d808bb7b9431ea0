#!/usr/bin/env bash
# Installs the build into a scratch prefix, builds an outside application
# against it with find_package and with pkg-config, and runs both headless.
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

printf 'click 10 5\ntype x\n' >"$work/script"
for program in "$work/cmake/consumer" "$work/consumer_pc"; do
  # The result line goes to the real standard output, not the PC's screen.
  out=$(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched QUORVEX_SCRIPT="$work/script" "$program")
  echo "$out"
  [ "$out" = "text=Hallo clicks=1 key=x present=1" ]
done
