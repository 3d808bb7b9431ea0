# Shared by the terminal tests (sourced, not a test itself): a private tmux
# server with one 80 x 25 pane that runs a program, and ways to type, click,
# read the pane and its modes.
#
# A script sets `name`, sources this file with the build folder as $1, and
# calls start PROGRAM [ARGS...]. pane_cols and pane_rows, when set, size the pane.

set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}

if ! command -v tmux >/dev/null 2>&1; then
    echo "tmux is not installed: skipped"
    exit 77  # ctest shows the test as skipped
fi

# Box characters and umlauts read back as UTF-8.
export LC_ALL=C.UTF-8

work=$(mktemp -d)
socket="quorvex-${name:-test}-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
    tm kill-server 2>/dev/null || true
    rm -rf "$work"
    # Under ThreadSanitizer the reports go to files (TSAN_REPORT_LOG is
    # their log_path), not into the pane: any report fails the test.
    if [ -n "${TSAN_REPORT_LOG:-}" ] && compgen -G "$TSAN_REPORT_LOG.*" >/dev/null; then
        echo "FAIL: ThreadSanitizer reports:"
        cat "$TSAN_REPORT_LOG".*
        rm -f "$TSAN_REPORT_LOG".*
        exit 1
    fi
}
trap cleanup EXIT

# The pane runs the program, then reports its status and whether the
# terminal's modes (stty) are the ones it started with, and stays open.
cat >"$work/run.sh" <<'EOF'
ulimit -c 0  # the crash tests leave no core files
before=$(stty -g)
"$@"
status=$?
echo "exit status $status"
if [ "$(stty -g)" = "$before" ]; then echo "terminal modes restored"; else echo "terminal modes changed"; fi
exec sleep 600
EOF

start() {
    local cmd
    cmd=$(printf '%q ' bash "$work/run.sh" "$@")
    # A server just killed may still be on its way out: try again for a moment.
    for _ in $(seq 50); do
        tm new-session -d -s t -x "${pane_cols:-80}" -y "${pane_rows:-25}" "$cmd" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "tmux does not start"
}

pane() { tm capture-pane -p -t t; }

fail() {
    echo "FAIL: $*"
    echo "--- pane ---"
    pane || true
    echo "------------"
    exit 1
}

# Runs the check every 50 ms until it holds, at most 10 seconds; otherwise
# fails with the message: wait_until MESSAGE COMMAND [ARGS...].
wait_until() {
    local message=$1
    shift
    for _ in $(seq 200); do
        if "$@"; then return 0; fi
        sleep 0.05
    done
    fail "$message"
}
pane_has() { pane | grep -q "$@"; }
pane_lacks() { ! pane | grep -q "$@"; }

# Waits until the pane shows the text (a fixed string).
wait_for() { wait_until "timed out waiting for: $1" pane_has -F -- "$1"; }

# Waits until the pane shows the text followed by a blank or the end of its
# line, so that "Code: 31" is not taken for "Code: 311".
wait_for_word() { wait_until "timed out waiting for: $1" pane_has -E -- "$1( |\$)"; }

# Waits until the text is gone from the pane.
wait_gone() { wait_until "still shown: $1" pane_lacks -F -- "$1"; }

# Row r (1-based) of the pane.
row() { pane | sed -n "${1}p"; }

# The character at 1-based column c, row r (tmux leaves out trailing blanks).
cell() {
    local line ch
    line=$(row "$2")
    ch=${line:$(($1 - 1)):1}
    printf '%s' "${ch:- }"
}

expect_cell() {  # COL ROW ALLOWED-CHARACTERS
    local got
    got=$(cell "$1" "$2")
    [[ -n "$got" && "$3" == *"$got"* ]] || fail "cell $1,$2 is '$got', expected one of '$3'"
}

# Bytes as the terminal sends them, straight into the program's input.
send_bytes() { tm send-keys -t t -l "$1"; }
press() { tm send-keys -t t "$@"; }

# The terminal's report for a mouse event at a 1-based cell, SGR encoding:
# button 0 left, 1 middle, 2 right, 35 motion without a button.
mouse_press() { send_bytes $'\e[<'"$1;$2;$3M"; }
mouse_release() { send_bytes $'\e[<'"$1;$2;$3m"; }
click() {  # COL ROW
    mouse_press 0 "$1" "$2"
    mouse_release 0 "$1" "$2"
}
move_to() { mouse_press 35 "$1" "$2"; }

# tmux's view of the pane's modes: mouse reporting, SGR mouse, cursor
# visible, autowrap, alternate screen.
modes() { tm display-message -p -t t '#{mouse_any_flag} #{mouse_sgr_flag} #{cursor_flag} #{wrap_flag} #{alternate_on}'; }

# The terminal as a program found it: no mouse reporting, cursor shown,
# autowrap on, the normal screen, and the tty modes as before.
expect_terminal_restored() {
    wait_for "terminal modes"
    pane | grep -qF "terminal modes restored" || fail "the tty modes were not restored"
    [ "$(modes)" = "0 0 1 1 0" ] || fail "pane modes after the end: $(modes) (want 0 0 1 1 0)"
    [ "$(keypad)" = 0 ] || fail "the keypad is left in application mode"
}

# 1 while the pane's keypad is in application mode.
keypad() { tm display-message -p -t t '#{keypad_flag}'; }

# The process id of the program (the child of the pane's shell).
program_pid() {
    local shell_pid pid
    shell_pid=$(tm display-message -p -t t '#{pane_pid}')
    for stat in /proc/[0-9]*/stat; do
        pid=${stat#/proc/}
        pid=${pid%/stat}
        if [ "$(awk '{print $4}' "$stat" 2>/dev/null)" = "$shell_pid" ]; then
            echo "$pid"
            return 0
        fi
    done
    fail "no program under the pane's shell"
}
