#!/usr/bin/env bash
# Memory of the terminal host under a large bracketed paste: 10 MB of text
# pasted into minidemo in a private tmux server (80 x 25 pane); prints the
# program's peak resident memory (VmHWM) before and after, and how many
# seconds the paste took to be read. The host queues at most a bounded
# number of keys; what does not fit is dropped as a full BIOS buffer drops
# keys, so the peak must stay near the figure before the paste.
#
# Usage: bench/paste_bench.sh [BUILD_DIR] [MEGABYTES]   (default: build 10)
set -euo pipefail
build=${1:-build}
mb=${2:-10}
command -v tmux >/dev/null || { echo "tmux is needed"; exit 1; }
[ -x "$build/demos/minidemo" ] || { echo "missing $build/demos/minidemo (build first)"; exit 1; }
export LC_ALL=C.UTF-8

work=$(mktemp -d)
socket="quorvex-paste-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

for _ in $(seq 50); do
    tm new-session -d -s b -x 80 -y 25 "$build/demos/minidemo; exec sleep 600" 2>/dev/null && break
    sleep 0.1
done
for _ in $(seq 100); do
    tm capture-pane -p -t b | grep -q "Minidemo" && break
    sleep 0.05
done
pid=$(pgrep -n -f "$build/demos/minidemo")
hwm() { awk '/VmHWM/ {print $2}' "/proc/$pid/status"; }
echo "peak resident memory before the paste: $(hwm) kB"

# Lines of printable text, as a paste of a document would bring.
(yes 'The quick brown fox jumps over the lazy dog, 0123456789.' || true) | head -c $((mb * 1000000)) > "$work/text"
tm load-buffer -b p "$work/text"
start=$(date +%s.%N)
# Read when the program has taken in as many bytes as the paste holds
# (rchar of /proc/PID/io counts every byte it read).
rchar() { awk '/^rchar/ {print $2}' "/proc/$pid/io"; }
want=$(( $(rchar) + $(stat -c %s "$work/text") ))
tm paste-buffer -p -b p -t b
for _ in $(seq 1200); do
    [ "$(rchar)" -ge "$want" ] && break
    sleep 0.05
done
end=$(date +%s.%N)
echo "peak resident memory after a $mb MB paste: $(hwm) kB"
echo "paste read in $(echo "$end - $start" | bc) s ($(( $(rchar) >= want ? 1 : 0 )) = all of it)"
tm send-keys -t b Escape
