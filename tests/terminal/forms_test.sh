#!/usr/bin/env bash
# examples/forms in a real terminal (tmux): type a name, a number and a
# password, answer J, and find the printed line in the LPT1 file; then the
# program ends and leaves the shell's terminal usable.
set -euo pipefail
build=${1:?usage: forms_test.sh BUILD_DIR}
program="$build/examples/forms"
[ -x "$program" ] || { echo "missing $program"; exit 1; }

work=$(mktemp -d)
session="quorvex-forms-$$"
cleanup() { tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# Waits until the pane shows the text (fixed string), at most 10 seconds.
wait_for() {
    for _ in $(seq 100); do
        if tmux capture-pane -p -t "$session" | grep -qF -- "$1"; then return 0; fi
        sleep 0.1
    done
    echo "timed out waiting for: $1"
    tmux capture-pane -p -t "$session"
    exit 1
}

tmux new-session -d -s "$session" -x 80 -y 25 \
    "env QUORVEX_MOUSE=none QUORVEX_LPT1=file:$work/lpt1.prn $program; echo \"forms ended with \$?\"; sleep 60"
wait_for "Name     :"
tmux send-keys -t "$session" "Anna Lena" Enter
wait_for "Anna Lena"
tmux send-keys -t "$session" "42" Enter
tmux send-keys -t "$session" "geheim" Enter
wait_for "Zeile auf LPT1 drucken"
if tmux capture-pane -p -t "$session" | grep -qF "geheim"; then
    echo "the password shows in clear"
    exit 1
fi
wait_for "******"
tmux send-keys -t "$session" "j"
wait_for "Die Zeile wurde gedruckt"
tmux send-keys -t "$session" Enter
wait_for "forms ended with 0"

expected=$(printf '\r\nName: Anna Lena  Nummer: 42\000\r' | od -An -tx1)
actual=$(od -An -tx1 "$work/lpt1.prn")
if [ "$expected" != "$actual" ]; then
    echo "printer bytes differ"
    echo "want: $expected"
    echo "got:  $actual"
    exit 1
fi
echo "forms: ok"
