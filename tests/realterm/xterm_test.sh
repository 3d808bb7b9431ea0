#!/usr/bin/env bash
# keylog in xterm on a display of its own: every key of the table as the PC
# keyboard gives it (xterm's Alt sends Esc, modifyOtherKeys level 2 and the
# application keypad are asked for), a click and a motion, and after the
# end xterm is back in its own modes (Alt sets the eighth bit again, Ctrl+Tab
# is a plain Tab).
name=xterm
set -uo pipefail
here="${BASH_SOURCE[0]%/*}"
source "$here/x_session.sh" || exit 1
source "$here/keys_common.sh"
need xterm

start_display
# Alt+Enter is xterm's full-screen key unless that translation is left out.
xterm -geometry 80x25 -xrm 'XTerm*omitTranslation: fullscreen' -e bash -c "$(session_command)" \
    >"$work/terminal.log" 2>&1 &
pids+=($!)
focus_terminal "${pids[-1]}"
wait_log '^ready mouse=1$'
sleep 0.3

echo "$name: keys as measured (scan/char)"
# xterm's Ctrl+Backspace sends BS (08h), its Backspace DEL (7Fh); other
# terminals send either for Backspace, so BS stays Backspace.
check_keys "$common_keys
ctrl+BackSpace  0E/08"
check_mouse

# Without the kitty protocol the shift byte follows the keys only: Shift
# held alone leaves it as it is.
line=$(wc -l < "$log")
xdotool keydown Shift_L; sleep 0.3; xdotool keyup Shift_L
tail -n +$((line + 1)) "$log" | grep -q '^shift' && fail "the shift byte changed with no key"

finish_and_type_after z alt+x ctrl+Tab
# xterm's own Alt: the eighth bit, which UTF-8 gives as C3 B8 for Alt+x.
[ "$after" == 'zM-CM-8^I$' ] || fail "after the end xterm gives '$after', want 'zM-CM-8^I\$'"
echo "  after the end: z Alt+x Ctrl+Tab give '$after' (xterm's own modes)"
echo "$name: ok"
