# One run of the real-terminal test in the terminal a *_test.sh names: the
# reference keys measured, a click and a motion without a button, and the
# give-back (the keys typed into the shell give the same bytes after the
# program as before it). Sourced after x_session.sh and reference_keys.sh.
#
# The test sets, before run_terminal:
#   launch   a function that starts the terminal running bash -c "$1", in the
#            background, and leaves its pid in term_pid
#   kept     key names the terminal keeps for itself (nothing reaches the PC)
#   freed    key names it keeps by default, freed by the test's settings
#            (they must reach the PC; the default count leaves them out)
#   sends    lines "key code": keys the terminal sends as it sends another
#            key, and the code the PC gets for them
#   mouse_unmeasured  why the mouse cannot be measured there (said in the output)
# Every key must give its reference code, or what kept or sends say: a
# change either way fails the test, so the README's table stays true.

kept=${kept:-}
freed=${freed:-}
sends=${sends:-}
# Typed into the shell before and after the program: letters, Alt (as Esc
# or the eighth bit), Ctrl+Tab and Ctrl+Left (modifyOtherKeys and the
# cursor keys' forms), the keypad (its application mode) and Backspace.
give_back_keys=${give_back_keys:-"z alt+x alt+b ctrl+Tab ctrl+Left KP_Add BackSpace"}

# The keys typed read raw up to a full stop, as cat -v shows them, into $1
# (Return is no end: bash's read may see it as CR or LF).
read_line_command() {
    printf 'stty raw -echo; IFS= read -r -d . line; printf %%s "$line" | cat -v > %q; stty sane' "$1"
}

harness_command() {
    # After keylog, a program that ends at once: an answer to the host's
    # queries that came after the give-back would be in the line read after it.
    printf 'touch %q; %s; %q %q; echo "status $?" > %q; %q --end-at-once; echo "status $?" > %q; %s; exec sleep 60' \
        "$work/shell-ready" "$(read_line_command "$work/before")" "$keylog" "$log" "$work/status" \
        "$keylog" "$work/status2" "$(read_line_command "$work/after")"
}

# Types the give-back keys and the full stop, waits for the shell's line in $1.
type_into_shell() {
    local k
    for k in $give_back_keys; do xdotool key --clearmodifiers "$k"; done
    xdotool key --clearmodifiers period
    for _ in $(seq 200); do [ -e "$1" ] && break; sleep 0.05; done
    [ -e "$1" ] || fail "the shell never read the line typed into it"
}

measure_reference_keys() {
    local name_k want got expect status line reached=0 errors=0 total=0 s freed_reached=0
    echo "$name: reference keys (scan/char; ok, kept: the terminal keeps it, sends: it sends another key's code)"
    while read -r name_k want; do
        [ -z "$name_k" ] && continue
        total=$((total + 1))
        expect=$want status=ok
        if [[ " $kept " == *" $name_k "* ]]; then expect=nothing status=kept; fi
        if [[ " $freed " == *" $name_k "* ]]; then status="freed (kept by default)"; fi
        s=$(awk -v k="$name_k" '$1 == k { print $2 }' <<< "$sends")
        if [ -n "$s" ]; then expect=$s status=sends; fi
        line=$(($(wc -l < "$log") + 1))
        press "$name_k"
        got=$(keys_since "$line" | tr '\n' ' ' | sed 's/ $//')
        got=${got:-nothing}
        if [ "$got" == "$want" ]; then
            reached=$((reached + 1))
            [[ " $freed " == *" $name_k "* ]] && freed_reached=$((freed_reached + 1))
        fi
        if [ "$got" != "$expect" ]; then
            status="WRONG (want $expect)"
            errors=$((errors + 1))
        fi
        printf '  %-16s %-6s got %-12s %s\n' "$name_k" "$want" "$got" "$status"
    done <<< "$reference_keys"
    echo "$name: $((reached - freed_reached)) of $total reference keys reach the PC with the default settings" \
        "($reached with the keys the test frees)"
    [ "$errors" -eq 0 ] || fail "$errors keys gave other codes than the table says"
}

# A click and a motion without a button: the driver's buttons come and go
# with the press and release only, and its cell follows the pointer.
check_click_and_motion() {
    local geom w h from cell c2
    geom=$(xdotool getwindowgeometry --shell "$window")
    w=$(sed -n 's/^WIDTH=//p' <<< "$geom")
    h=$(sed -n 's/^HEIGHT=//p' <<< "$geom")
    # The pointer comes into the window first: mlterm reports no motion
    # with the move that enters it.
    xdotool mousemove --window "$window" $((w / 8)) $((h / 8))
    sleep 0.2
    from=$(wc -l < "$log")
    xdotool mousemove --window "$window" $((w / 4)) $((h / 3))
    wait_since "$from" "^move "
    sleep 0.2
    cell=$(sed -n 's/^move //p' "$log" | tail -1)
    xdotool mousedown 1
    wait_log "^buttons 1 at $cell\$"
    xdotool mouseup 1
    wait_log "^buttons 0 at $cell\$"
    from=$(wc -l < "$log")
    xdotool mousemove --window "$window" $((w * 3 / 4)) $((h * 2 / 3))
    wait_since "$from" "^move "
    sleep 0.2
    c2=$(sed -n 's/^move //p' "$log" | tail -1)
    [ "$c2" != "$cell" ] || fail "the cell stayed $cell after the motion"
    tail -n +$((from + 1)) "$log" | grep -q '^buttons' && fail "a motion without a button changed the buttons"
    echo "  mouse: click at $cell, motion without a button to $c2 reported (no button held)"
}

# Waits up to 20 s for a line matching the pattern after line $1.
wait_since() {
    for _ in $(seq 400); do
        tail -n +$(($1 + 1)) "$log" 2>/dev/null | grep -qE "$2" && return 0
        sleep 0.05
    done
    fail "keylog never wrote '$2'"
}

run_terminal() {
    start_display
    launch "$(harness_command)"
    pids+=("$term_pid")
    # A terminal that could not open the new display (seen once on a loaded
    # two-core machine, right after the display answered) starts once more.
    sleep 0.2
    if ! kill -0 "$term_pid" 2>/dev/null && grep -qi "can't open display" "$work/terminal.log" 2>/dev/null; then
        launch "$(harness_command)"
        pids+=("$term_pid")
    fi
    focus_terminal "$term_pid"
    for _ in $(seq 400); do [ -e "$work/shell-ready" ] && break; sleep 0.05; done
    [ -e "$work/shell-ready" ] || fail "the shell in the terminal never started"
    sleep 0.3
    type_into_shell "$work/before"
    wait_log '^ready mouse=1$'
    # The answers to the host's queries come right after its start.
    sleep 0.5
    measure_reference_keys
    [ -n "${extra_checks:-}" ] && "$extra_checks"
    if [ -n "${mouse_unmeasured:-}" ]; then
        echo "  mouse: NOT MEASURED: $mouse_unmeasured"
    else
        check_click_and_motion
    fi
    xdotool key --clearmodifiers ctrl+q
    wait_log '^end$'
    for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.05; done
    grep -qx 'status 0' "$work/status" || fail "keylog ended with $(cat "$work/status" 2>/dev/null)"
    for _ in $(seq 200); do [ -s "$work/status2" ] && break; sleep 0.05; done
    grep -qx 'status 0' "$work/status2" || fail "keylog --end-at-once ended with $(cat "$work/status2" 2>/dev/null)"
    sleep 0.3
    type_into_shell "$work/after"
    local before after
    before=$(cat -A "$work/before") after=$(cat -A "$work/after")
    [ "$after" == "$before" ] || fail "the shell got '$after' after the program, '$before' before it"
    echo "  give-back: '$give_back_keys' give '$after' before and after the program"
    echo "$name: ok"
}
