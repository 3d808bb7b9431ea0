#!/usr/bin/env bash
# The programs written for DOS (examples/dos) in a real terminal (tmux,
# 80 x 25): what they draw into video memory, through the console
# routines and with printf shows in the pane, keys reach int 16h, DOS and getch, and each
# ends with status 0 and the terminal restored.
name=dos_examples
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
# Under ThreadSanitizer: the far-pointer stores of the programs themselves
# are plain C stores (see the file).
export TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}suppressions=${BASH_SOURCE[0]%/*}/dos_examples.tsan.supp"
for p in bildschm konsole dosgoto menue; do
    [ -x "$build/examples/dos_$p" ] || fail "missing $build/examples/dos_$p"
done

row_is() { [ "$(row "$1")" = "$2" ]; }  # ROW TEXT: the whole row, trailing blanks left out

stop() {  # ends the pane's session, so the next program starts afresh
    tm kill-server 2>/dev/null || true
    sleep 0.2
}

# bildschm: the frame and the text straight in B800h, keys polled with
# function 01h (zero flag) and read with 00h.
start "$build/examples/dos_bildschm"
wait_for "Direkt in B800:0000"
expect_cell 10 5 "╔"
expect_cell 50 12 "╝"
expect_cell 1 1 "A"
press x
wait_for "Taste nach Warten"
press y
wait_for "║  xy"
press Escape
wait_for "exit status 0"
[[ "$(row 8)" == *"Ende."* ]] || fail "row 8: '$(row 8)'"
expect_terminal_restored
stop

# konsole: window, colours, cprintf, kbhit and getch.
start "$build/examples/dos_konsole"
wait_for "Kundendatei"
wait_for "Taste:"
[ "$(row 4)" = "    Fenster 5,4 bis 44,10" ] || fail "row 4: '$(row 4)'"
[[ "$(row 5)" == "    Zeile 1            rechts" ]] || fail "row 5: '$(row 5)'"
press q
wait_for "Taste: q (113) x=8 y=6"
wait_for "Ende"
press Enter
wait_for "exit status 0"
expect_terminal_restored
stop

# dosgoto: its own gotoxy over int 10h, printf, and getche over DOS. Its
# printf is DOS console output: it lands at the cursor gotoxy set.
start "$build/examples/dos_dosgoto"
wait_for "Hallo von DOS"
[ "$(row 3)" = "         Hallo von DOS" ] || fail "row 3: '$(row 3)'"
[ "$(row 4)" = "" ] || fail "row 4: '$(row 4)'"
press a
wait_for "Taste a"
[ "$(row 5)" = "         Taste a" ] || fail "row 5: '$(row 5)'"
press b
wait_until "the echo of b is not at column 10 of row 6" row_is 6 "         b"
wait_until "the b of int 21h 02h is not at column 10 of row 7" row_is 7 "         b"
press c
wait_for "exit status 0"
expect_terminal_restored
[ "$(row 3)" = "         Hallo von DOS" ] || fail "the program's screen is gone: row 3 '$(row 3)'"
stop

# menue: the library's menu bar and window from C, and int86 of its own.
start "$build/examples/dos_menue"
wait_for "Modus 3, 80 Spalten"
[[ "$(row 1)" == Datei* ]] || fail "row 1: '$(row 1)'"
press Enter
wait_for "Laden"
press Down Enter
wait_for "Wahl 12"
press x
wait_for "exit status 0"
expect_terminal_restored
echo "dos examples: ok"
