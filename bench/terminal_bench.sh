#!/usr/bin/env bash
# Terminal host figures, measured in a private tmux server (80 x 25 pane):
#   1. minidemo, mousecheck and examples/menus left alone: processor time
#      (all threads, from /proc/PID/task/*/schedstat) per second over 10 s;
#   2. mousecheck with the pointer moved across the screen: bytes sent to
#      the terminal per frame, processor time, and how long a move takes to
#      show in the pane (this includes tmux's own delay);
#   3. minidemo with a "HALLO" window opened and closed 100 times: bytes
#      per frame.
# Scenes 2 and 3 run with 16 colours and with 24-bit colour. The byte counts
# come from the host itself (QUORVEX_TERMINAL_STATS).
#
# Usage: bench/terminal_bench.sh [BUILD_DIR]   (default: build)
# Figures measured at the terminal itself, without tmux: the pty_bench
# program (bench/terminal_pty, built with -DQUORVEX_BENCH=ON).
set -euo pipefail
build=${1:-build}
command -v tmux >/dev/null || { echo "tmux is needed"; exit 1; }
for p in demos/minidemo demos/mousecheck; do
    [ -x "$build/$p" ] || { echo "missing $build/$p (build first)"; exit 1; }
done
export LC_ALL=C.UTF-8

work=$(mktemp -d)
socket="quorvex-bench-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
hz=$(getconf CLK_TCK)

start() {  # STATS-FILE COLORTERM PROGRAM
    tm kill-server 2>/dev/null || true
    # The old server may still be on its way out: try again for a moment.
    for _ in $(seq 50); do
        tm new-session -d -s b -x 80 -y 25 \
            "env QUORVEX_TERMINAL_STATS=$1 COLORTERM=$2 $3; exec sleep 600" 2>/dev/null && return
        sleep 0.1
    done
    echo "tmux does not start"
    exit 1
}
pane() { tm capture-pane -p -t b; }
wait_for() {
    for _ in $(seq 400); do
        pane | grep -qF -- "$1" && return 0
        sleep 0.01
    done
    echo "timed out waiting for: $1"
    exit 1
}
wait_gone() {
    for _ in $(seq 400); do
        pane | grep -qF -- "$1" || return 0
        sleep 0.01
    done
    echo "still shown: $1"
    exit 1
}
program_pid() {
    local shell_pid pid
    shell_pid=$(tm display-message -p -t b '#{pane_pid}')
    for stat in /proc/[0-9]*/stat; do
        pid=${stat#/proc/}
        pid=${pid%/stat}
        if [ "$(awk '{print $4}' "$stat" 2>/dev/null)" = "$shell_pid" ]; then echo "$pid"; return; fi
    done
}
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now_ms() { date +%s%3N; }
frames_report() {  # STATS-FILE LABEL
    local line frames frame_bytes first largest
    line=$(tail -n 1 "$1")
    frames=$(sed 's/.*frames=\([0-9]*\).*/\1/' <<<"$line")
    frame_bytes=$(sed 's/.*frame_bytes=\([0-9]*\).*/\1/' <<<"$line")
    first=$(sed 's/.*first_frame=\([0-9]*\).*/\1/' <<<"$line")
    largest=$(sed 's/.*largest_frame=\([0-9]*\).*/\1/' <<<"$line")
    printf '  %-34s %5d frames, first (full) frame %5d bytes, then %6.1f bytes per frame (largest %d)\n' \
        "$2" "$frames" "$first" "$(awk -v b="$frame_bytes" -v f="$first" -v n="$frames" \
        'BEGIN { if (n > 1) print (b - f) / (n - 1); else print 0 }')" "$largest"
}

echo "terminal host bench ($(nproc) processors, tmux $(tmux -V | cut -d' ' -f2))"

# 1. The demos left alone: processor time of all their threads (on-CPU
# nanoseconds from /proc/PID/task/*/schedstat) over 10 s, once they have
# waited 2 s (a program that polls rests from its second second on).
cpu_ns() {  # PID: on-CPU nanoseconds of all its threads so far
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'
}
echo "1. idle programs, processor time over 10 s (goal 0.20% of one core or less):"
for program in demos/minidemo demos/mousecheck examples/menus; do
    [ -x "$build/$program" ] || { echo "   $program: missing"; continue; }
    start "$work/idle.stats" "" "$build/$program"
    sleep 2
    pid=$(program_pid)
    c0=$(cpu_ns "$pid")
    sleep 10
    c1=$(cpu_ns "$pid")
    awk -v n=$((c1 - c0)) -v p="$program" 'BEGIN {
        ms = n / 1e6 / 10
        printf "   %-20s %.2f ms processor time per second (%.3f%% of one core)\n", p, ms, ms / 10 }'
    tm kill-server 2>/dev/null || true
    sleep 0.3
done

# 2. mousecheck with pointer moves.
host_latency() {  # STATS-FILE: the host's own input-to-frame figures
    local line avg max
    line=$(tail -n 1 "$1")
    avg=$(sed 's/.*input_to_frame_avg_us=\([0-9]*\).*/\1/' <<<"$line")
    max=$(sed 's/.*input_to_frame_max_us=\([0-9]*\).*/\1/' <<<"$line")
    printf '  %-34s input read to frame written (in the host): average %.1f ms, worst %.1f ms\n' "" \
        "$(awk -v v="$avg" 'BEGIN { print v / 1000 }')" "$(awk -v v="$max" 'BEGIN { print v / 1000 }')"
}
ended() { for _ in $(seq 100); do [ -s "$1" ] && return; sleep 0.05; done; }

echo "2a. mousecheck, 400 pointer moves, one every 5 ms:"
for colour in "" truecolor; do
    stats="$work/moves-$colour.stats"
    start "$stats" "$colour" "$build/demos/mousecheck"
    wait_for "Last Status"
    pid=$(program_pid)
    t0=$(ticks "$pid")
    s0=$(now_ms)
    for i in $(seq 0 399); do
        col=$((1 + i % 80))
        r=$((2 + (i / 80) % 23))
        tm send-keys -t b -l $'\e[<35;'"$col;${r}M"
        sleep 0.005
    done
    s1=$(now_ms)
    t1=$(ticks "$pid")
    tm send-keys -t b q
    ended "$stats"
    frames_report "$stats" "${colour:-16 colours}:"
    awk -v t=$((t1 - t0)) -v hz="$hz" -v ms=$((s1 - s0)) 'BEGIN {
        printf "  %-34s %.1f ms processor time per second while moving\n", "", t * 1000 / hz / (ms / 1000) }'
    host_latency "$stats"
done

echo "2b. mousecheck, 30 single pointer moves, 100 ms apart:"
stats="$work/single.stats"
start "$stats" "" "$build/demos/mousecheck"
wait_for "Last Status"
lat=()
for i in $(seq 1 30); do
    col=$((10 + i * 2))
    a=$(now_ms)
    tm send-keys -t b -l $'\e[<35;'"$col;5M"
    wait_for "X:$col / Y:5 "
    lat+=($(($(now_ms) - a)))
    sleep 0.1
done
tm send-keys -t b q
ended "$stats"
host_latency "$stats"
printf '%s\n' "${lat[@]}" | sort -n | awk '{ a[NR] = $1 } END {
    printf "  %-34s report sent to status line captured (through tmux): median %d ms, worst %d ms\n", "", a[int((NR + 1) / 2)], a[NR] }'

# 3. minidemo: a "HALLO" window opened and closed 100 times.
echo "3. minidemo, \"HALLO\" opened and closed 100 times:"
for colour in "" truecolor; do
    stats="$work/hallo-$colour.stats"
    start "$stats" "$colour" "$build/demos/minidemo"
    wait_for "Start Maus-Minidemo"
    for i in $(seq 1 100); do
        col=$((1 + (i * 7) % 80))
        r=$((1 + (i * 3) % 25))
        tm send-keys -t b -l $'\e[<0;'"$col;${r}M"$'\e[<0;'"$col;${r}m"
        wait_for "HALLO"
        tm send-keys -t b x
        wait_gone "HALLO"
    done
    tm send-keys -t b Escape
    ended "$stats"
    frames_report "$stats" "${colour:-16 colours}:"
done
