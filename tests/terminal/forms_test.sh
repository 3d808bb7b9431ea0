#!/usr/bin/env bash
# examples/forms in a real terminal (tmux): type a name, a number and a
# password, answer J, and find the printed line in the LPT1 file; then the
# program ends and leaves the shell's terminal usable.
name=forms
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
program="$build/examples/forms"
[ -x "$program" ] || fail "missing $program"

start env QUORVEX_MOUSE=none QUORVEX_LPT1="file:$work/lpt1.prn" "$program"
wait_for "Name     :"
press "Anna Lena" Enter
wait_for "Anna Lena"
press "42" Enter
press "geheim" Enter
wait_for "Zeile auf LPT1 drucken"
if pane | grep -qF "geheim"; then fail "the password shows in clear"; fi
wait_for "******"
press "j"
wait_for "Die Zeile wurde gedruckt"
press Enter
wait_for "exit status 0"
expect_terminal_restored

expected=$(printf '\r\nName: Anna Lena  Nummer: 42\000\r' | od -An -tx1)
actual=$(od -An -tx1 "$work/lpt1.prn")
[ "$expected" = "$actual" ] || fail "printer bytes differ: want $expected, got $actual"
echo "forms: ok"
