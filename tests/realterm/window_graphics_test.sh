#!/usr/bin/env bash
# The window host in the graphics modes: a program that sets mode 13h (and
# then one that sets mode 12h) and draws through A000h shows, pixel for
# pixel, what the headless host's picture of the same screen shows (mode
# 13h doubled to 640 x 400, mode 12h 640 x 480), and a key ends it.
name=window_graphics
set -uo pipefail
here="${BASH_SOURCE[0]%/*}"
source "$here/x_session.sh" || exit 1
export LSAN_OPTIONS="suppressions=$(cd "$here" && pwd)/sdl.lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
x_window="$build/tests/x_window"
program="$build/tests/graphics_modes"
[ -x "$x_window" ] || skip "this build has no window host (SDL2 was missing) or no pictures to compare it with (libpng)"
[ -x "$program" ] || fail "missing $program"

start_display
export QUORVEX_WINDOW_SCALE=1 QUORVEX_SOUND=off
for mode in 13 12; do
    QUORVEX_HOST=headless QUORVEX_SCRIPT=<(printf 'png %s\nkey Esc\n' "$work/headless$mode.png") \
        "$program" "$mode" >/dev/null 2>&1
    [ -s "$work/headless$mode.png" ] || fail "the headless host wrote no picture of mode ${mode}h"
    QUORVEX_HOST=window "$program" "$mode" 2>"$work/terminal.log" &
    pids+=($!)
    focus_terminal "${pids[-1]}"
    same=""
    for _ in $(seq 100); do
        same=$("$x_window" compare "$window" "$work/headless$mode.png" "$work/window$mode.png") && break
        sleep 0.1
    done
    [[ "$same" == same* ]] || fail "mode ${mode}h: the window differs from the headless picture: $same"
    echo "  mode ${mode}h: the window's picture equals the headless host's: $same"
    xdotool key x
    wait "${pids[-1]}" || fail "mode ${mode}h: the program ended with status $?"
done
echo "$name: ok"
