#!/usr/bin/env bash
# examples/forms in a real terminal with printer commands that fail: a
# program that does not exist gets the printer dialog on the first byte and
# none of the shell's text on the screen; a command that never reads is
# stopped at the end within the printer time-out, and both are reported on
# standard error once the terminal is restored.
name=printer_faults
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
program="$build/examples/forms"
[ -x "$program" ] || fail "missing $program"

# The pane with wrapped lines joined: a report is longer than 80 columns.
joined_pane() { tm capture-pane -p -J -t t; }

fill_in_and_print() {
    wait_for "Name     :"
    press "Anna" Enter
    wait_for "Anna"
    press "7" Enter
    press "pw" Enter
    wait_for "Zeile auf LPT1 drucken"
    press "j"
}

start env QUORVEX_MOUSE=none QUORVEX_LPT1="command:/no/such/program" "$program"
fill_in_and_print
wait_for "Allg. Druckerfehler"
if pane | grep -qF "/bin/sh"; then fail "the shell's message is on the screen"; fi
press Space
wait_for " FEHLER "
press Escape
wait_for "Druck abgebrochen"
press Enter
wait_for "exit status 0"
expect_terminal_restored
joined_pane | grep -qF "quorvex: LPT1 (command:/no/such/program): cannot start: /no/such/program: no such program" ||
    fail "no report of the command that cannot start"

tm kill-server
start env QUORVEX_MOUSE=none QUORVEX_PRINTER_TIMEOUT=500 QUORVEX_LPT1="command:sleep 60" "$program"
fill_in_and_print
wait_for "Die Zeile wurde gedruckt"  # the pipe took the line
press Enter
wait_for "exit status 0"
expect_terminal_restored
joined_pane | grep -qF "quorvex: LPT1 (command:sleep 60): the command did not read all its input; 25 bytes taken for printing did not arrive; it did not end within 500 ms after its input ended and was stopped with SIGTERM" ||
    fail "no report of the command stopped at the end"
echo "printer_faults: ok"
