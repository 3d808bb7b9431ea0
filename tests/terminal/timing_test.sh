#!/usr/bin/env bash
# Waiting and polling in a real terminal (tmux, 80 x 25), with the timing
# probe: 10,000 empty polls of each kind in a row end in a moment (here:
# long before the pane's wait gives up; bench/clock_bench.sh prints the
# times), a 3-second delay sleeps (its processor time is a small part of
# its length, from getrusage), delay(5) never ends early, and clock()
# counts timer ticks over a delay.
name=timing
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/tmux_session.sh" || exit 1
probe="$build/tests/timing_probe"
[ -x "$probe" ] || fail "missing $probe"

stop() {  # ends the pane's session, so the next program starts afresh
    tm kill-server 2>/dev/null || true
    sleep 0.2
}
value() { awk -v n="$1" '$1 == n { print $2 }' "$2"; }

# 40,000 polls at the rest's 10 ms each would take 400 s.
start "$probe" polls "$work/polls.txt"
wait_for "probe done"
wait_for "exit status 0"
for kind in kbhit int16_01 int21_0B int33_03; do
    [ -n "$(value "polls_10000_${kind}_s" "$work/polls.txt")" ] || fail "no figure for $kind: $(cat "$work/polls.txt")"
done
stop

# A delay that spun would use the processor for all of its 3 seconds.
start "$probe" delay 3000 1 "$work/delay.txt"
wait_for "probe done"
wait_for "exit status 0"
cpu=$(value delay_cpu_percent "$work/delay.txt")
wall=$(value delay_wall_s "$work/delay.txt")
awk -v w="$wall" 'BEGIN { exit !(w >= 3.0) }' || fail "the delay ended early: ${wall} s"
awk -v c="$cpu" 'BEGIN { exit !(c < 20) }' || fail "a 3 s delay used ${cpu} % of a core"
stop

# delay(5) 200 times: none ends before its 5 ms (bench/delay_bench.sh
# prints how much after).
start "$probe" delay 5 200 "$work/delay5.txt"
wait_for "probe done"
wait_for "exit status 0"
shortest=$(value delay_error_min_ms "$work/delay5.txt")
awk -v e="$shortest" 'BEGIN { exit !(e >= 0) }' || fail "a delay(5) ended early: ${shortest} ms after its time"
stop

# clock() over a delay of a second: at least 18 ticks (18.2 a second).
start "$probe" ticks "$work/ticks.txt"
wait_for "probe done"
wait_for "exit status 0"
ticks=$(value clock_ticks_1s "$work/ticks.txt")
bios=$(value bios_ticks_1s "$work/ticks.txt")
[ "$(value clk_tck "$work/ticks.txt")" = "18.200000" ] || fail "CLK_TCK: $(cat "$work/ticks.txt")"
awk -v t="$ticks" -v b="$bios" 'BEGIN { exit !(t >= 18 && t <= 40 && b >= 18 && b <= 40) }' ||
    fail "clock() counted $ticks ticks and int 1Ah $bios over a second"
echo "timing: ok (3 s delay: ${cpu} % of a core)"
