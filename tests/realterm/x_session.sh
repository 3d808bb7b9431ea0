# Shared by the tests in real terminal emulators: a display of its own
# (Xvfb, no TCP), a terminal on it running keylog, X key and mouse events
# typed into it with xdotool (XTEST, the window focused; there is no window
# manager), and keylog's file read back.
#
# The script sets `name` and passes the build directory as $1. A missing
# tool skips the test (status 77).
build="${1:?usage: $0 BUILD_DIR}"
# The terminals type German letters as UTF-8 only in a UTF-8 locale.
export LC_ALL=C.UTF-8
keylog="$build/tests/keylog"
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-$name.XXXXXX")
log="$work/keys"
pids=()

fail() {
    echo "$name: FAIL: $*" >&2
    [ -f "$log" ] && sed 's/^/  log: /' "$log" >&2
    [ -s "$work/terminal.log" ] && grep -v "PARSE ERROR" "$work/terminal.log" | sed 's/^/  terminal: /' >&2
    exit 1
}
skip() { echo "$name: SKIP: $*"; exit 77; }
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

need() {
    local c
    for c in "$@"; do command -v "$c" >/dev/null || skip "$c is not installed"; done
}
need Xvfb xdotool xdpyinfo
[ -x "$keylog" ] || fail "missing $keylog"

# A display of its own: Xvfb picks a free number itself (-displayfd), so
# tests running at the same time never share one.
start_display() {
    local n=""
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        n=$(tr -dc 0-9 < "$work/display")
        [ -n "$n" ] && grep -q $'\n' "$work/display" && break
        kill -0 "${pids[-1]}" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        sleep 0.05
    done
    [ -n "$n" ] || fail "Xvfb named no display"
    export DISPLAY=":$n"
    xdpyinfo >/dev/null 2>&1 || fail "display $DISPLAY does not answer"
}

# Waits up to 20 s for a line matching the pattern in keylog's file.
wait_log() {
    for _ in $(seq 400); do
        grep -qE "$1" "$log" 2>/dev/null && return 0
        sleep 0.05
    done
    fail "keylog never wrote '$1'"
}

# The terminal's window, once it is mapped; then it gets the focus.
focus_terminal() {
    local pid=$1 wid=""
    # Up to 30 s: a loaded machine (a sanitizer build, two cores) may take
    # long to start a terminal.
    for _ in $(seq 300); do
        wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
        # A terminal whose window belongs to a server process: found by its class.
        [ -z "$wid" ] && [ -n "${term_class:-}" ] &&
            wid=$(xdotool search --onlyvisible --class "$term_class" 2>/dev/null | head -1)
        [ -n "$wid" ] && break
        kill -0 "$pid" 2>/dev/null || fail "the terminal ended before its window appeared"
        sleep 0.1
    done
    [ -n "$wid" ] || fail "the terminal's window did not appear"
    window=$wid
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}

# The command the terminal runs: keylog, its status, then `cat -v` for the
# keys typed after it, which show the modes the terminal was left in.
session_command() {
    printf '%q %q; echo "status $?" > %q; exec cat -v > %q' "$keylog" "$log" "$work/status" "$work/after"
}

# Types one key (xdotool's name for it) and waits for keylog to log it.
press() {
    local before
    before=$(grep -c '^key' "$log")
    # A key the terminal keeps may open a window of its own (xfce4-terminal's
    # help): the terminal gets the focus back first.
    xdotool windowfocus "$window" 2>/dev/null
    xdotool key --clearmodifiers "$1"
    for _ in $(seq 150); do
        [ "$(grep -c '^key' "$log")" -gt "$before" ] && break
        sleep 0.02
    done
    sleep 0.02  # a second key from the same press would show now
}

# The key lines keylog has written since line $1.
keys_since() { tail -n +"$1" "$log" | sed -n 's/^key //p'; }

# Each key of the table typed in turn: key name, the code it must give
# (scan/char from int 16h function 10h). Prints the table as measured.
check_keys() {
    local table=$1 name_k want got line errors=0
    while read -r name_k want; do
        [ -z "$name_k" ] || [[ "$name_k" == \#* ]] && continue
        line=$(($(wc -l < "$log") + 1))
        press "$name_k"
        got=$(keys_since "$line" | tr '\n' ' ' | sed 's/ $//')
        printf '  %-16s want %-6s got %s\n' "$name_k" "$want" "${got:-nothing}"
        [ "$got" == "$want" ] || errors=$((errors + 1))
    done <<< "$table"
    [ "$errors" -eq 0 ] || fail "$errors keys gave the wrong code"
}

# A click and a motion: the mouse driver's cell must follow. The cell size
# comes from the window's size and the terminal's 80 x 25 cells.
check_mouse() {
    local geom w h cw ch
    geom=$(xdotool getwindowgeometry --shell "$window")
    w=$(sed -n 's/^WIDTH=//p' <<< "$geom")
    h=$(sed -n 's/^HEIGHT=//p' <<< "$geom")
    cw=$((w / 80)) ch=$((h / 25))
    xdotool mousemove --window "$window" $((cw * 10 + cw / 2)) $((ch * 5 + ch / 2))
    wait_log '^move 10,5$'
    # Down and up apart: keylog looks at the buttons held, as it polls.
    xdotool mousedown 1
    wait_log '^buttons 1 at 10,5$'
    xdotool mouseup 1
    wait_log '^buttons 0 at 10,5$'
    xdotool mousemove --window "$window" $((cw * 30 + cw / 2)) $((ch * 12 + ch / 2))
    wait_log '^move 30,12$'
    echo "  mouse: click at 10,5 and motion to 30,12 reported"
}

# Ends keylog (Ctrl+Q), types the given keys into `cat -v` behind it, and
# leaves what cat printed in $after.
finish_and_type_after() {
    xdotool key --clearmodifiers ctrl+q
    wait_log '^end$'
    for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.05; done
    grep -qx 'status 0' "$work/status" || fail "keylog ended with $(cat "$work/status" 2>/dev/null)"
    sleep 0.3
    local k
    for k in "$@"; do xdotool key --clearmodifiers "$k"; done
    xdotool key --clearmodifiers Return
    for _ in $(seq 100); do [ -s "$work/after" ] && break; sleep 0.05; done
    after=$(cat -A "$work/after")
}
