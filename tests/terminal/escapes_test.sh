#!/usr/bin/env bash
# A hostile program's escape sequences never reach the real terminal outside
# the PC's screen (tmux, 80 x 25, with applications allowed to set the
# clipboard): after abort() the replayed console lines, and at the end a
# printer command's report, show ESC as ^[ and leave the pane's title and
# tmux's clipboard buffers as they were; into a file the same bytes stay raw.
name=escapes
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
program="$build/tests/escape_probe"
[ -x "$program" ] || fail "missing $program"

title() { tm display-message -p -t t '#{pane_title}'; }
buffers() { tm list-buffers 2>/dev/null | wc -l; }
begin() {
    tm kill-server 2>/dev/null || true
    start "$@"
    tm set -g set-clipboard on
    wait_for "press a key"
    title_before=$(title)
}
expect_untouched() {  # WHAT
    [ "$(title)" = "$title_before" ] || fail "$1: the pane's title became '$(title)'"
    [ "$(buffers)" = 0 ] || fail "$1: $(buffers) clipboard buffers were made"
    pane_lacks -F "PWNED-TITLE" && fail "$1: the probe's text is not shown at all"
    pane | grep -qF '^[]0;PWNED-TITLE^G' || fail "$1: ESC is not shown as ^["
    pane_lacks -F '6n6n' || fail "$1: the cursor report's letters lost their ESC"
    # The terminal answered nothing into the shell: no cursor report typed.
    pane_lacks -E '\^\[\[[0-9]+;[0-9]+R|;[0-9]+R' || fail "$1: the terminal answered a report"
}

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_abort=0"
begin env ESCAPE_PROBE_CASE=abort "$program"
press x
wait_for "exit status 134"
expect_terminal_restored
expect_untouched "abort"

# The printer command writes the probe to its standard error and fails.
probe='probe:\033]0;PWNED-TITLE\007\033]52;c;UFdORUQtQ0xJUA==\007\033[6n\2336n end of probe'
begin env ESCAPE_PROBE_CASE=printer QUORVEX_LPT1="command:cat >/dev/null; printf '$probe\n' >&2; exit 1" "$program"
press x
wait_for "exit status 0"
wait_for "the command wrote"
expect_terminal_restored
expect_untouched "printer report"

# Standard error into a file: the crash replay keeps the bytes as they are.
tm kill-server 2>/dev/null || true
start bash -c "ESCAPE_PROBE_CASE=abort $(printf %q "$program") 2>$(printf %q "$work/err")"
wait_for "press a key"
press x
wait_for "exit status 134"
grep -qF $'\e]0;PWNED-TITLE\a' "$work/err" || fail "the file did not get the raw bytes: $(od -c "$work/err" | head)"
echo "escapes: ok"
