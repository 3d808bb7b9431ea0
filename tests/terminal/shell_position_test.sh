#!/usr/bin/env bash
# Where the shell goes on after a program (tmux): when the PC's screen fills
# the terminal, in the line after the program's cursor, and in the last row
# when the cursor is on it, so that no row of the program's screen scrolls
# away; in a taller terminal below the last row the program drew. A
# "PROMPT>" printed without a line feed stands for the shell's prompt.
name=shell_position
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
mousecheck="$build/demos/mousecheck"
minidemo="$build/demos/minidemo"
for p in "$mousecheck" "$minidemo"; do [ -x "$p" ] || fail "missing $p"; done

run_then_prompt() {  # PROGRAM: the program, then the stand-in prompt
    tm kill-server 2>/dev/null || true
    start bash -c '"$1"; printf "PROMPT>"; exec sleep 600' _ "$1"
}
expect_prompt_row() {  # ROW
    wait_for "PROMPT>"
    [[ "$(row "$1")" == "PROMPT>"* ]] || fail "the prompt is not at the start of row $1"
    [ "$(pane | grep -c "PROMPT>")" = 1 ] || fail "the prompt shows more than once"
}

# mousecheck ends with its cursor at (1, 24), on the last row of 80 x 25.
run_then_prompt "$mousecheck"
wait_for "Last Status"
press q
expect_prompt_row 25
[[ "$(row 1)" == *"QUORVEX MOUSE KIT       Version 1.00"* ]] || fail "80 x 25: the title row scrolled away"
[[ "$(row 24)" == *"-- Hit any key to stop --"* || "$(pane)" == *"-- Hit any key to stop --"* ]] ||
    fail "80 x 25: the window is gone"

# minidemo ends with its cursor on the first row, after its closing line.
run_then_prompt "$minidemo"
wait_for "Start Maus-Minidemo"
press Escape
expect_prompt_row 2
[[ "$(row 1)" == "Ende Maus-Minidemo"* ]] || fail "minidemo: the closing line is not on row 1"

# In 80 x 30 the PC's 25 rows leave 5 below: the shell goes on under the
# last row mousecheck drew.
pane_rows=30
run_then_prompt "$mousecheck"
wait_for "Last Status"
last_drawn=$(pane | grep -n '[^ ]' | tail -n 1 | cut -d: -f1)
press q
expect_prompt_row $((last_drawn + 1))
[[ "$(row 1)" == *"QUORVEX MOUSE KIT"* ]] || fail "80 x 30: the title row scrolled away"
echo "shell_position: ok"
