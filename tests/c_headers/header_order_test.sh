#!/usr/bin/env bash
# The DOS kit's macros never reach the names of the system's headers: every
# C and C++ standard header and every POSIX header this machine has compiles
# with all of the kit's headers before it and after it, as C (with and
# without _GNU_SOURCE) and as C++17.
set -euo pipefail
src=$1 cc=$2 cxx=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=${QUORVEX_TEST_JOBS:-4}

kit=(dos.h conio.h bios.h mem.h alloc.h)
c_std=(assert.h complex.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h locale.h math.h
  setjmp.h signal.h stdalign.h stdarg.h stdatomic.h stdbool.h stddef.h stdint.h stdio.h stdlib.h
  stdnoreturn.h string.h tgmath.h threads.h time.h uchar.h wchar.h wctype.h)
posix=(aio.h arpa/inet.h cpio.h dirent.h dlfcn.h fcntl.h fmtmsg.h fnmatch.h ftw.h glob.h grp.h iconv.h
  langinfo.h libgen.h monetary.h mqueue.h ndbm.h net/if.h netdb.h netinet/in.h netinet/tcp.h nl_types.h
  poll.h pthread.h pwd.h regex.h sched.h search.h semaphore.h spawn.h strings.h stropts.h sys/ipc.h
  sys/mman.h sys/msg.h sys/resource.h sys/select.h sys/sem.h sys/shm.h sys/socket.h sys/stat.h
  sys/statvfs.h sys/time.h sys/times.h sys/types.h sys/uio.h sys/un.h sys/utsname.h sys/wait.h
  syslog.h tar.h termios.h trace.h ulimit.h unistd.h utime.h utmpx.h wordexp.h)
cxx_std=(algorithm any array atomic bitset cassert ccomplex cctype cerrno cfenv cfloat charconv chrono
  cinttypes ciso646 climits clocale cmath codecvt complex condition_variable csetjmp csignal cstdalign
  cstdarg cstdbool cstddef cstdint cstdio cstdlib cstring ctgmath ctime cuchar cwchar cwctype deque
  exception execution filesystem forward_list fstream functional future initializer_list iomanip ios
  iosfwd iostream istream iterator limits list locale map memory memory_resource mutex new numeric
  optional ostream queue random ratio regex scoped_allocator set shared_mutex sstream stack stdexcept
  streambuf string string_view strstream system_error thread tuple type_traits typeindex typeinfo
  unordered_map unordered_set utility valarray variant vector)

kit_lines=""
for k in "${kit[@]}"; do kit_lines+="#include <$k>"$'\n'; done

# One case: LANGUAGE HEADER DEFINES. Prints the case when it fails.
one() {
  local lang=$1 h=$2 defs=$3 compiler std ext
  if [ "$lang" = c ]; then compiler=$cc std=c11 ext=c; else compiler=$cxx std=c++17 ext=cpp; fi
  local base="$work/$(echo "$lang $h $defs" | tr -c 'A-Za-z0-9\n' _)"
  # A header this machine does not have (or that does not compile alone) is not swept.
  printf '%s\n#include <%s>\n' "$defs" "$h" >"$base.alone.$ext"
  "$compiler" -std=$std -Wall -Werror -fsyntax-only "$base.alone.$ext" 2>/dev/null || { echo "absent $lang $h"; return 0; }
  printf '%s\n%s#include <%s>\nint kit_first;\n' "$defs" "$kit_lines" "$h" >"$base.before.$ext"
  printf '%s\n#include <%s>\n%sint kit_after;\n' "$defs" "$h" "$kit_lines" >"$base.after.$ext"
  for order in before after; do
    if ! out=$("$compiler" -std=$std -Wall -Werror -I"$src/kit/include" -fsyntax-only "$base.$order.$ext" 2>&1); then
      echo "FAIL $lang $h with the kit's headers $order it ($defs):"
      echo "$out" | head -20
    fi
  done
}
export -f one
export work cc cxx src kit_lines

{
  for h in "${c_std[@]}" "${posix[@]}"; do
    echo "c $h"
    echo "c $h #define_GNU_SOURCE"
  done
  for h in "${c_std[@]}" "${posix[@]}" "${cxx_std[@]}"; do echo "cxx $h"; done
} | sed 's/#define_GNU_SOURCE/#define _GNU_SOURCE 1/' >"$work/cases"

while read -r lang h defs; do printf '%s\0%s\0%s\0' "$lang" "$h" "$defs"; done <"$work/cases" |
  xargs -0 -n 3 -P "$jobs" bash -c 'one "$@"' _ >"$work/results"

swept=$(grep -vc '^absent\|^FAIL\|^ ' "$work/results" || true)
total=$(wc -l <"$work/cases")
absent=$(grep -c '^absent' "$work/results" || true)
if grep -q '^FAIL' "$work/results"; then
  cat "$work/results" | grep -v '^absent'
  exit 1
fi
[ $((total - absent)) -ge 150 ] || { echo "FAIL: only $((total - absent)) of $total cases could be swept"; exit 1; }
echo "header order: $((total - absent)) cases swept, $absent headers this machine lacks"
