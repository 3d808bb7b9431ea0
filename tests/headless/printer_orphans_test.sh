#!/usr/bin/env bash
# Nothing a printer command starts outlives the program: at the end, and at
# an ending signal, the command's process group is ended (SIGTERM, then
# SIGKILL), so no grandchild is left; a command that floods its standard
# error is kept to its first and last 64 KiB in the report, which says how
# much was left out.
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
program="$build/tests/escape_probe"
work=$(mktemp -d)
marker=$$
cleanup() {
  # Only this test's own commands carry the marker.
  for pid in $(pgrep -f "sleep 3[0-9].$marker"); do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$program" ] || fail "missing $program"
printf 'key x\n' >"$work/script"

# The processes left whose command line has the marker (after init has
# reaped what was ended: up to 2 s for a loaded machine).
left() {
  local n
  for _ in $(seq 40); do
    n=$(pgrep -f "sleep 3[0-9].$marker" | wc -l)
    [ "$n" = 0 ] && break
    sleep 0.05
  done
  echo "$n"
}

for command in "sleep 31.$marker & cat >/dev/null" "cat | (sleep 34.$marker; cat)" \
  "(trap '' TERM; sleep 36.$marker) & cat >/dev/null"; do
  QUORVEX_HOST=headless QUORVEX_SCRIPT="$work/script" ESCAPE_PROBE_CASE=printer QUORVEX_PRINTER_TIMEOUT=300 \
    QUORVEX_LPT1="command:$command" "$program" </dev/null >/dev/null 2>"$work/err" || true
  [ "$(left)" = 0 ] || fail "'$command' left $(pgrep -af "sleep 3[0-9].$marker") running"
done

# SIGTERM while the program waits (its standard input a FIFO that stays
# silent: this shell holds its other end open). ThreadSanitizer holds back
# a signal that comes while the thread waits in read(): not under it.
if [ -z "${TSAN_OPTIONS:-}" ]; then
mkfifo "$work/silent"
exec 3<>"$work/silent"
QUORVEX_HOST=headless QUORVEX_SCRIPT="$work/script" ESCAPE_PROBE_CASE=printer ESCAPE_PROBE_THEN=read \
  QUORVEX_LPT1="command:sleep 37.$marker & cat >/dev/null" "$program" <"$work/silent" >/dev/null 2>&1 &
waiting=$!
for _ in $(seq 100); do pgrep -f "sleep 37.$marker" >/dev/null && break; sleep 0.05; done
pgrep -f "sleep 37.$marker" >/dev/null || fail "the command did not start"
kill -TERM "$waiting"
set +e
wait "$waiting"
status=$?
set -e
exec 3>&-
[ "$status" = 143 ] || fail "SIGTERM: status $status, want 143"
[ "$(left)" = 0 ] || fail "SIGTERM left $(pgrep -af "sleep 3[0-9].$marker") running"
fi

# A flood on standard error: the report keeps its two ends only.
QUORVEX_HOST=headless QUORVEX_SCRIPT="$work/script" ESCAPE_PROBE_CASE=printer QUORVEX_PRINTER_TIMEOUT=300 \
  QUORVEX_LPT1="command:cat >/dev/null; head -c 5000000 /dev/zero | tr '\\0' y >&2; exit 3" "$program" \
  </dev/null >/dev/null 2>"$work/err" || true
size=$(wc -c <"$work/err")
[ "$size" -lt 200000 ] || fail "the report is $size bytes"
grep -qE '\[\.\.\. 4[0-9]{6} bytes left out \.\.\.\]' "$work/err" || fail "no word of what was left out: $(head -c 300 "$work/err")"
echo "printer orphans: ok"
