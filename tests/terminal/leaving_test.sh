#!/usr/bin/env bash
# Every way out gives the terminal back (tmux, 80 x 25): Ctrl+\ pressed three
# times ends a program from the keyboard, and SIGTERM, SIGHUP, SIGINT,
# SIGQUIT, SIGSEGV and SIGABRT end it with their usual status; each time the
# mouse reporting is off, the cursor shows, autowrap is on, the keypad is
# back in numeric mode and the tty modes are the shell's again.
name=leaving
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
program="$build/demos/minidemo"
[ -x "$program" ] || fail "missing $program"

prompt="Start Maus-Minidemo (linke Maustaste) - beenden mit ESC"
# In a sanitizer build AddressSanitizer's (or ThreadSanitizer's) SEGV
# handler would be the action before ours and end the program with its
# report and status 1 (66): let the default action be the one before.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0"
export TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}handle_segv=0"

begin() {
    tm kill-server 2>/dev/null || true
    start "$program"
    wait_for "$prompt"
    [ "$(modes)" = "1 1 0 0 0" ] || fail "pane modes while running: $(modes)"
    [ "$(keypad)" = 1 ] || fail "the keypad is not in application mode while running"
}

# The host-level way out of a program that no longer reads keys: Ctrl+\ three times.
begin
press 'C-\' 'C-\'
sleep 0.3
pane | grep -qF "exit status" && fail "two presses of Ctrl+\\ ended the program"
press 'C-\'
wait_for "exit status 131"
wait_for "ended by Ctrl+\\ pressed three times"
expect_terminal_restored
pane | grep -qF "$prompt" || fail "the program's screen is gone"

# A click opens a window, which then is in the middle of waiting for a key
# when the signal comes: the screen stays as it was.
for sig in TERM:143 HUP:129 INT:130 QUIT:131 SEGV:139 ABRT:134; do
    begin
    click 20 8
    wait_for "HALLO"
    kill -s "${sig%%:*}" "$(program_pid)"
    wait_for "exit status ${sig##*:}"
    expect_terminal_restored
    pane | grep -qF "HALLO" || fail "SIG${sig%%:*}: the program's screen is gone"
done
echo "leaving: ok"
