#!/usr/bin/env bash
# The compatibility corpus: public programs written for the DOS compilers by
# other people, built with quorvex-cc from their repositories' snapshots and
# run headless with a short script of keys, and the table of what built,
# what ran, and the cause where not (docs/compatibility.md).
#
# The programs themselves never enter this project, and neither does the
# list of them: it is a manifest kept beside the snapshots, one program a
# line,
#     REPOSITORY|FILE[ FILE...]|KIND
# (FILE paths inside the repository, KIND a word for the table: game, menu,
# editor, utility, records, exercise ...; '#' starts a comment). A
# repository's snapshot is SNAPSHOTS/OWNER+NAME/repo (a git directory, as the
# search tool's fetch leaves it, or a work tree).
#
# Usage: compat_corpus.sh [-o TABLE] [-j JOBS] QUORVEX_CC MANIFEST [SNAPSHOTS]
#   QUORVEX_CC  the driver (build/quorvex-cc-build, or an installed quorvex-cc)
#   MANIFEST    the list above; absent: says so and ends 0
#   SNAPSHOTS   where the snapshots are (default /work/.mirror); a
#               repository without one is listed as "no snapshot"
#   -o TABLE    writes the Markdown table there (default: standard output)
# It needs no network: with no snapshots present it says so and ends 0.
set -uo pipefail

table=/dev/stdout
jobs=4
while getopts "o:j:" opt; do
  case $opt in
  o) table=$OPTARG ;;
  j) jobs=$OPTARG ;;
  *) echo "usage: compat_corpus.sh [-o TABLE] [-j JOBS] QUORVEX_CC MANIFEST [SNAPSHOTS]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[[ $# -ge 2 ]] || { echo "usage: compat_corpus.sh [-o TABLE] [-j JOBS] QUORVEX_CC MANIFEST [SNAPSHOTS]" >&2; exit 2; }
cc=$(readlink -f "$1") manifest=$2 snapshots=${3:-/work/.mirror}
[[ -x $cc ]] || { echo "compat_corpus.sh: no driver at $1" >&2; exit 2; }
if [[ ! -r $manifest ]]; then
  echo "compat_corpus.sh: no manifest at $manifest: nothing to rebuild"
  exit 0
fi
if [[ ! -d $snapshots ]] || [[ -z $(ls -A "$snapshots" 2>/dev/null) ]]; then
  echo "compat_corpus.sh: no snapshots in $snapshots (fetch the manifest's repositories first): nothing to rebuild"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The keys a short run types: answers a menu or a question would take, then
# the ways out programs of the time offered. The screen is also taken before
# the first key (into the program's folder, beside its copy): a program that
# ends with a clear screen, or after closegraph, still showed what it drew.
cat >"$work/keys.script" <<'KEYS'
wait 300
dump ../first.txt
type 1
key Enter
wait 300
type 2
key Enter
wait 300
type y
key Enter
wait 300
key Esc
wait 300
type q
wait 300
type 0
key Enter
wait 300
key Esc
wait 300
type n
key Enter
KEYS

# The cause of a failed build, from the driver's diagnostics (and the
# program's folder FOLDER for inline assembly, which GCC reports as a syntax
# error), by class.
build_cause() {
  local log=$1 folder=$2 line
  if grep -rqsE '^[[:space:]]*_?_?asm[[:space:]]*(\{|$)' "$folder" --include='*.[cChH]' --include='*.[cC][pP][pP]'; then
    echo "inline assembly"
    return
  fi
  if grep -q "graphics.h\|BGI\|initgraph" "$log"; then echo "BGI graphics"; return; fi
  if grep -q "interrupt functions cannot\|setvect\|getvect" "$log"; then echo "interrupt handlers"; return; fi
  if grep -qi "error: .*\basm\b\|inline assembly" "$log"; then echo "inline assembly"; return; fi
  if grep -q "note: .*-m32" "$log"; then echo "pointer kept in an int (-m32)"; return; fi
  line=$(grep -m1 "fatal error: .*No such file" "$log")
  if [[ -n $line ]]; then echo "missing header $(sed -E 's/.*fatal error: ([^:]*):.*/\1/' <<<"$line")"; return; fi
  line=$(grep -m1 "undefined reference to" "$log")
  if [[ -n $line ]]; then echo "missing name $(sed -E "s/.*undefined reference to .([^']*).*/\1/" <<<"$line")"; return; fi
  line=$(grep -m1 "error: " "$log" | sed -E 's/^[^:]*:[0-9]+:[0-9]+: error: //')
  if [[ -n $line ]]; then echo "error: ${line:0:90}"; return; fi
  echo "build failed: $(head -c 90 "$log" | tr '\n' ' ')"
}

# One program: REPOSITORY|FILES|KIND -> a table row.
one() {
  local repo=$1 files=$2 kind=$3 n=$4
  local dir="$work/p$n" tree="$work/repos/${repo/\//+}"
  mkdir -p "$dir"
  local first=${files%% *}
  if [[ ! -d $tree ]]; then
    echo "| $repo | \`$first\` | $kind | no snapshot | - | - |"
    return
  fi
  if [[ ! -f $tree/$first ]]; then
    echo "| $repo | \`$first\` | $kind | not in the snapshot | - | - |"
    return
  fi
  # The program runs in a copy of its folder (its data files beside it), as drive C:.
  local folder
  folder=$(dirname "$first")
  mkdir -p "$dir/run"
  cp -R "$tree/$folder/." "$dir/run/" 2>/dev/null
  local sources=()
  for f in $files; do sources+=("$tree/$f"); done
  local built=yes runs=- cause=""
  if ! (cd "$dir" && timeout 120 "$cc" -o prog "${sources[@]}") >"$dir/build.log" 2>&1; then
    built=no
    cause=$(build_cause "$dir/build.log" "$tree/$folder")
  else
    local status=0
    (cd "$dir/run" && QUORVEX_HOST=headless QUORVEX_SCRIPT="$work/keys.script" QUORVEX_HEADLESS_TIMEOUT=20 \
      QUORVEX_SCREEN_DUMP="$dir/screen.txt" QUORVEX_TRANSCRIPT=0 QUORVEX_DRIVE_C="$dir/run" \
      timeout 30 "$dir/prog" </dev/null >"$dir/run.out" 2>"$dir/run.err") || status=$?
    local shown=0
    for shot in "$dir/screen.txt" "$dir/first.txt"; do
      [[ -s $shot ]] && grep -q '[^ ]' "$shot" && shown=1
    done
    case $status in
    0 | 4)
      if [[ $shown == 1 ]]; then runs=yes; else runs=no; cause="ran with a blank screen"; fi ;;
    3)
      runs=yes  # alive, waiting for more input than the short script gives
      [[ $shown == 1 ]] || cause="waits for input with nothing on the screen" ;;
    124) runs=no; cause="still running after 20 s of real time (a busy loop that never waits)" ;;
    134) runs=no; cause="aborted: $(grep -m1 -v '^$' "$dir/run.err" | head -c 80)" ;;
    139)
      runs=no
      if grep -q "memory fault at the far address" "$dir/run.err"; then
        cause="far address without a view: $(grep -m1 -o 'far address [0-9A-F]*:[0-9A-F]*' "$dir/run.err")"
      else
        cause="segmentation fault"
      fi ;;
    *) if [[ $shown == 1 ]]; then runs=yes; cause="ended with status $status"; else runs=no; cause="ended with status $status, screen blank"; fi ;;
    esac
  fi
  echo "| $repo | \`$first\`$([[ $files == *" "* ]] && echo " (+$(($(wc -w <<<"$files") - 1)))") | $kind | $built | $runs | ${cause//|/\\|} |"
}
export -f one build_cause
export work snapshots cc

# Each repository's newest snapshot, unpacked once (read-only for the builds).
mkdir -p "$work/repos"
while IFS= read -r line; do
  line=${line%%#*}
  [[ -z ${line// /} ]] && continue
  repo=${line%%|*}
  tree="$work/repos/${repo/\//+}" snap="$snapshots/${repo/\//+}/repo"
  [[ -d $tree ]] && continue
  if [[ -d $snap/.git ]]; then git_dir=$snap/.git; elif [[ -d $snap/objects ]]; then git_dir=$snap; else git_dir=""; fi
  if [[ -n $git_dir ]]; then
    mkdir -p "$tree" && git --git-dir="$git_dir" archive --format=tar HEAD | tar -x -C "$tree" || rm -rf "$tree"
  elif [[ -d $snap ]]; then
    mkdir -p "$tree" && cp -R "$snap/." "$tree/"
  fi
done <"$manifest"

n=0
: >"$work/rows"
while IFS= read -r line; do
  line=${line%%#*}
  [[ -z ${line// /} ]] && continue
  IFS='|' read -r repo files kind <<<"$line"
  n=$((n + 1))
  printf '%s\0%s\0%s\0%s\0' "$repo" "$files" "${kind:-program}" "$n" >>"$work/rows"
done <"$manifest"

{
  echo "| Repository | Program | Kind | Builds | Runs | Cause |"
  echo "|---|---|---|---|---|---|"
  xargs -0 -n 4 -P "$jobs" bash -c 'one "$@"' _ <"$work/rows" | sort
} >"$work/table"
total=$(tail -n +3 "$work/table" | wc -l)
built=$(tail -n +3 "$work/table" | awk -F'|' '{ gsub(/ /, "", $5) } $5 == "yes"' | wc -l)
ran=$(tail -n +3 "$work/table" | awk -F'|' '{ gsub(/ /, "", $6) } $6 == "yes"' | wc -l)
{
  echo "$total programs: $built build, $ran run."
  echo
  echo "| Programs | Cause |"
  echo "|---|---|"
  # The causes by class: the program's own missing headers as one.
  tail -n +3 "$work/table" | awk -F'|' '{ c = $7; gsub(/^ +| +$/, "", c); if (c != "" && c != "-") print c }' |
    sed -E 's/^missing header .*/missing header (the program'"'"'s own, or its project'"'"'s include folders)/; s/^far address without a view: .*/a far address without a view/' |
    sort | uniq -c | sort -k1,1nr -k2 | awk '{ n = $1; $1 = ""; sub(/^ /, ""); printf "| %d | %s |\n", n, $0 }'
  echo
  cat "$work/table"
} >"$table"
echo "compat_corpus.sh: $total programs, $built build, $ran run" >&2
