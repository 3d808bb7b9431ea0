#!/usr/bin/env bash
# Prints what standard input as the console costs a program that never
# reads it (nothing looks for readers: the readers say so themselves): the processor time (user + system, from /proc) of a
# program waiting for a key in tmux for 10 s, with standard input as the
# console and with QUORVEX_STDOUT=untouched (no watcher).
# Usage: bench/stdin_watcher_cpu.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
program="$build/tests/stdin_reader"
socket="quorvex-bench-stdin-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null || true' EXIT
ticks=$(getconf CLK_TCK)
for mode in console untouched; do
  tm kill-server 2>/dev/null || true
  tm new-session -d -s t -x 80 -y 25 "env STDIN_READER_CASE=thread QUORVEX_STDOUT=$mode $program; sleep 60"
  sleep 1
  shell=$(tm display-message -p -t t '#{pane_pid}')
  pid=$(pgrep -P "$shell" -x stdin_reader || true)
  [ -n "$pid" ] || { echo "no program"; exit 1; }
  before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep 10
  after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  echo "QUORVEX_STDOUT=$mode: $(( (after - before) * 1000 / ticks )) ms of processor time in 10 s waiting for a key"
done
