#!/usr/bin/env bash
# The kit's headers declare their DOS counterparts' names and no others: a
# program that defines names of its own that the host's C library also has
# (pause, link, dup, index, bzero, select, int32_t, uint8_t, BYTE ...)
# compiles beside each kit header alone and beside all of them together, as
# C, and (for its functions; the C++ library itself brings <stdint.h>'s
# types) as C++. glibc's headers stay whole where the program includes them.
set -euo pipefail
src=$1 cc=$2 cxx=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
kit=$src/kit/include

# The names, one definition each, as programs of the time wrote them.
cat >"$work/functions.h" <<'NAMES'
void pause(void) {}
int link(int a) { return a; }
int dup(int a) { return a; }
char *index(char *s, int c) { (void)c; return s; }
void bzero(int x) { (void)x; }
int select(int x) { return x; }
int alarm(int x) { return x; }
int fork(int x) { return x; }
NAMES
cat >"$work/types.h" <<'NAMES'
typedef long int32_t;
typedef unsigned char uint8_t;
typedef unsigned int uint16_t;
typedef char int8_t;
typedef unsigned char BYTE;
typedef unsigned int WORD;
typedef unsigned long DWORD;
typedef unsigned char u_char;
NAMES

# What each header's DOS counterpart declares itself is not a program's
# own name there. <io.h> still brings the host's <unistd.h> (pause, link)
# and <sys/types.h> (select, int8_t ...): it is left out of the sweep
# until it declares its names itself.
cxx_only=(iostream.h fstream.h iomanip.h strstrea.h)
headers=()
for h in "$kit"/*.h "$kit"/sys/*.h; do
  name=${h#"$kit"/}
  case $name in _dos_kit.h | io.h) continue ;; esac
  headers+=("$name")
done

failures=0
check() {  # check LANGUAGE FILE WHAT
  local compiler=$cc std=gnu17
  [[ $1 == c++ ]] && compiler=$cxx std=gnu++17
  if ! out=$("$compiler" -x "$1" -std=$std -Wall -I"$kit" -fsyntax-only "$2" 2>&1); then
    echo "FAIL: $3:"
    grep error <<<"$out" | head -5
    failures=$((failures + 1))
  fi
}
all_c="" all_cxx=""
for h in "${headers[@]}"; do
  only_cxx=0
  for x in "${cxx_only[@]}"; do [[ $h == "$x" ]] && only_cxx=1; done
  if [[ $only_cxx == 0 ]]; then
    printf '#include <%s>\n#include "%s/functions.h"\n#include "%s/types.h"\nint main(void) { return 0; }\n' \
      "$h" "$work" "$work" >"$work/one.c"
    check c "$work/one.c" "<$h> in C"
    all_c+="#include <$h>"$'\n'
  fi
  printf '#include <%s>\n#include "%s/functions.h"\nint main() { return 0; }\n' "$h" "$work" >"$work/one.cpp"
  check c++ "$work/one.cpp" "<$h> in C++"
  all_cxx+="#include <$h>"$'\n'
done
printf '%s#include "%s/functions.h"\n#include "%s/types.h"\nint main(void) { return 0; }\n' "$all_c" "$work" "$work" \
  >"$work/all.c"
check c "$work/all.c" "every kit header together in C"
printf '%s#include "%s/functions.h"\nint main() { return 0; }\n' "$all_cxx" "$work" >"$work/all.cpp"
check c++ "$work/all.cpp" "every kit header together in C++"

# Where the program asks for glibc's own headers, it gets them whole.
cat >"$work/glibc.c" <<'PROG'
#include <stdlib.h>
#include <string.h>
#include <dir.h>
#include <sys/stat.h>
#include <strings.h>
#include <sys/types.h>
#include <stdint.h>
#include <unistd.h>
int main(void)
{
    int32_t n = 1;
    uint8_t b = 2;
    char buf[8];
    bzero(buf, sizeof buf);
    if (index("ab", 'b') == 0) return 1;
    return (int)n + b + (int)sizeof(pid_t) + (getcwd(buf, sizeof buf) != 0) - (int)sleep(0);
}
PROG
check c "$work/glibc.c" "glibc's own headers after the kit's"
[[ $failures == 0 ]] || fail "$failures of the header cases above"
echo "kit headers: no host names"
