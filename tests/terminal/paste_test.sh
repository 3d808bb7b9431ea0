#!/usr/bin/env bash
# Bracketed paste in a real terminal (tmux, 80 x 25): keylog asks for it,
# and text pasted with tmux's paste-buffer -p arrives as typed keys, UTF-8
# as code page 437, line ends as Enter; an escape sequence inside the text
# gives no key. Keys typed after the paste are keys again, and after the end
# the pane no longer brackets a paste.
name=paste
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
program="$build/tests/keylog"
[ -x "$program" ] || fail "missing $program"
log="$work/keys"

start "$program" "$log"
wait_for "keylog: Ctrl+Q ends"
logged() { grep -c '^key' "$log" 2>/dev/null || true; }
wait_keys() {  # COUNT
    wait_until "keylog has $(logged) keys, want $1" test "$(logged)" -ge "$1"
}

printf 'a\xc3\xa4\tB\x1b[1;5Az\n' > "$work/text"
tm load-buffer -b p "$work/text"
tm paste-buffer -p -b p -t t
wait_keys 6
press F1
wait_keys 7
got=$(sed -n 's/^key //p' "$log" | tr '\n' ' ')
want="1E/61 00/84 0F/09 30/42 2C/7A 1C/0D 3B/00 "
[ "$got" = "$want" ] || fail "pasted keys '$got', want '$want'"

press C-q
wait_for "exit status 0"
expect_terminal_restored
echo "paste: ok"
