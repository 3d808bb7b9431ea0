#!/usr/bin/env bash
# Makes the screen pictures of the README from headless runs of the programs:
#   docs/make_pictures.sh BUILD_DIR [OUTPUT_DIR]
# OUTPUT_DIR defaults to docs/images. Each picture is taken by a `png` step of
# a script, at the moment the program next asks for input.
set -euo pipefail
build=$(cd "${1:?usage: make_pictures.sh BUILD_DIR [OUTPUT_DIR]}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
out=${2:-$here/images}
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run NAME PROGRAM [VAR=VALUE ...]: runs PROGRAM headless on the script read
# from standard input, in the scratch folder, with the settings given.
run() {
  local name=$1 program=$2
  shift 2
  cat >"$work/$name.script"
  (cd "$work" && env QUORVEX_HOST=headless QUORVEX_SCRIPT="$work/$name.script" "$@" "$program" >/dev/null)
  [ -s "$out/$name.png" ] || { echo "make_pictures: $name.png was not written" >&2; exit 1; }
  echo "$out/$name.png"
}

# minidemo: a click opens "HALLO" beside the pointer.
run minidemo "$build/demos/minidemo" <<SCRIPT
click 41 7
png $out/minidemo.png
key Enter
key Esc
SCRIPT

# mousecheck: what the driver reports, and the pointer with the left button held.
run mousecheck "$build/demos/mousecheck" <<SCRIPT
move 52 16
down left
wait 100
png $out/mousecheck.png
up left
key Esc
SCRIPT

# menus: the pull-down of "Ansicht", walked down to its fourth item.
run menus "$build/examples/menus" <<SCRIPT
key Right
key Right
key Down
key Down
key Down
key Down
png $out/menus.png
key Esc
key Esc
SCRIPT

# forms: the form filled in and the J/N question, then the printer dialog
# that comes when LPT1 has no printer; any key there leads to the question
# whether to stop printing, Esc stops it.
run forms "$build/examples/forms" QUORVEX_LPT1=none QUORVEX_MOUSE=none <<SCRIPT
type Ada Lovelace
key Enter
type 1815
key Enter
type geheim
key Enter
png $out/forms.png
type j
png $out/printer-dialog.png
key Enter
key Esc
key Enter
SCRIPT
