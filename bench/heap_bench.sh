#!/usr/bin/env bash
# The cost of the kit's tolerant heap (kit/tolerant_heap.cpp): the same
# heap churn (bench/heap_churn.c) built with quorvex-cc, whose programs get
# the heap that survives a second free, and with cc on glibc's heap alone;
# nanoseconds a malloc and free pair, best of three runs each, and the ratio.
# Usage: bench/heap_bench.sh [BUILD_DIR]   (default: build)
set -euo pipefail
build=${1:-build}
src=$(cd "$(dirname "$0")" && pwd)
cc=$build/quorvex-cc-build
[ -x "$cc" ] || { echo "missing $cc (build first)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cc" -O2 -o "$work/kit" "$src/heap_churn.c"
${CC:-cc} -O2 -o "$work/glibc" "$src/heap_churn.c"
best() {  # best PROGRAM: the least of three runs
  local b="" t
  for _ in 1 2 3; do
    t=$(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched "$1" 2>&1 >/dev/null | tail -1)
    if [ -z "$b" ] || awk "BEGIN { exit !($t < $b) }"; then b=$t; fi
  done
  echo "$b"
}
kit=$(best "$work/kit")
glibc=$(best "$work/glibc")
echo "malloc+free pair, the kit's tolerant heap: $kit ns"
echo "malloc+free pair, glibc's heap alone:      $glibc ns"
awk "BEGIN { printf \"ratio: %.2f\\n\", $kit / $glibc }"
