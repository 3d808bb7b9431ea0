#!/usr/bin/env bash
# tools/hershey_stroke_fonts.cpp on a font of our own in the .jhf layout:
# 96 glyph lines, the first letter pair the edges, " R" lifting the pen.
# Usage: hershey_tool_test.sh TOOL
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
{
  for ((i = 0; i < 96; i++)); do
    case $i in
      33) printf '%5d%3d%s\n' 1 6 'MWRFKZ RRFYZ' ;;   # "A": edges -5, 5; (0,-12)-(-7,8), pen up, (0,-12)-(7,8)
      40) printf '%5d%3d%s\n' 1 4 'LXRFRZRF' ;;       # "H" stands in as one stroke, cap -12 to base 8
      71) printf '%5d%3d%s\n' 1 3 'LXRMRb' ;;         # "g": down to 16
      80) printf '%5d%3d%s\n' 1 3 'LXRMRc' ;;         # "p": down to 17
      *) printf '%5d%3d%s\n' 1 1 'LX' ;;
    esac
  done
} >mine.jhf
"$tool" out.cpp Mine=mine.jhf || fail "the tool refused a good font"
grep -q '^    {"Mine", -12, 8, 17, glyphs_0, points_0},$' out.cpp || fail "measures: $(grep Mine out.cpp)"
grep -q '^    {-5, 5, 0, 5},$' out.cpp || fail "the first glyph of A: $(sed -n '/glyphs_0/,+40p' out.cpp | head -40)"
grep -q ' 0,-12, -7,8, -128,-128, 0,-12, 7,8,' out.cpp || fail "A's points: $(grep -- '-128' out.cpp)"
# A short font and a cut line are refused.
head -n 95 mine.jhf >short.jhf
"$tool" out2.cpp Short=short.jhf 2>err.txt && fail "95 glyphs taken"
grep -q "96 glyphs" err.txt || fail "$(cat err.txt)"
sed '34s/MWRFKZ RRFYZ/MWRF/' mine.jhf >cut.jhf
"$tool" out3.cpp Cut=cut.jhf 2>err.txt && fail "a cut glyph taken"
grep -q "cut short" err.txt || fail "$(cat err.txt)"
echo ok
