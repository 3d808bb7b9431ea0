#!/usr/bin/env bash
# What the driver's own reading of a source costs: the time and the peak
# memory of quorvex-cc making its private copy (the compiler it runs is
# `true`, so GCC's share is left out), for a 50 MB source of one large
# initialiser, a source with a 1 MB line, and a source of 20,000 small
# functions with for loops and records (the dialects' passes at work).
# Prints one line a case. Usage: bench/driver_bench.sh BUILD_DIR
set -euo pipefail
cc=$(cd "$1" && pwd)/quorvex-cc-build
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
{
  printf 'int big[] = {\n'
  line=$(printf '12345678,%.0s' $(seq 100))
  for _ in $(seq 55000); do printf '%s\n' "$line"; done
  printf '0};\n'
} >BIG.C
{
  printf '#include <stdio.h>%s\nint main(void) { return 0; }\n' "$(head -c 1048576 /dev/zero | tr '\0' ' ')"
} >LONG.C
{
  for i in $(seq 20000); do
    printf 'struct r%d { int a; long b; char n[8]; };\n' "$i"
    printf 'int f%d(struct r%d *p) { for (int i = 0; i < 3; i++) p->a += i; return i + p->a; }\n' "$i" "$i"
  done
} >FUNCS.CPP
for f in BIG.C LONG.C FUNCS.CPP; do
  size=$(stat -c %s "$f")
  /usr/bin/time -f "%e %M" -o time.txt env QUORVEX_CC_C=true QUORVEX_CC_CXX=true "$cc" -c -o out.o "$f" 2>/dev/null
  read -r secs kb <time.txt
  printf '%-10s %10d bytes  %6.2f s  %8d KB peak  %6.1f MB/s\n' "$f" "$size" "$secs" "$kb" \
    "$(awk -v s="$size" -v t="$secs" 'BEGIN { print (t > 0 ? s / t / 1e6 : 0) }')"
done
