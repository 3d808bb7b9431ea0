#!/usr/bin/env bash
# A program pays only for the hosts it uses: the demos name no SDL2, libpng
# or zlib among their shared libraries; a headless run maps none of them
# until it writes a picture, and then the picture is a PNG.
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v readelf >/dev/null || { echo "readelf is missing"; exit 77; }

for program in demos/minidemo demos/mousecheck; do
  [ -x "$build/$program" ] || fail "missing $build/$program"
  needed=$(readelf -d "$build/$program" | grep NEEDED || true)
  for lib in libSDL2 libpng libz libX11; do
    if grep -q "$lib" <<<"$needed"; then fail "$program links $lib: $needed"; fi
  done
done

# The maps of a headless program while it waits in a read of its standard
# input (a FIFO held open here).
mkfifo "$work/in"
printf 'key Enter\n' >"$work/script"
QUORVEX_HOST=headless QUORVEX_SCRIPT="$work/script" STDIN_READER_CASE=read \
  "$build/tests/stdin_reader" <"$work/in" >/dev/null 2>"$work/err" &
pid=$!
exec 3>"$work/in"
sleep 0.3
maps=$(cat "/proc/$pid/maps" 2>/dev/null || true)
echo "line" >&3 || true
exec 3>&-
wait "$pid" || fail "stdin_reader: status $? ($(cat "$work/err"))"
[ -n "$maps" ] || fail "no maps read"
for lib in libSDL2 libpng libz; do
  if grep -q "$lib" <<<"$maps"; then fail "a headless run maps $lib before any picture"; fi
done

# A picture loads libpng then (in a build that draws pictures).
printf 'key Esc\n' >"$work/script"
if QUORVEX_HOST=headless QUORVEX_SCRIPT="$work/script" QUORVEX_SCREEN_PNG="$work/last.png" \
  "$build/demos/minidemo" >/dev/null 2>"$work/err"; then
  [ "$(head -c 8 "$work/last.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the picture is no PNG"
else
  grep -q "draws no screen pictures" "$work/err" || fail "minidemo with a picture: $(cat "$work/err")"
fi
echo "host libraries: ok"
