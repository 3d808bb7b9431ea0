#!/usr/bin/env bash
# Makes the Debian package with `cpack -G DEB`, installs it with dpkg, builds
# the outside application against it (find_package and pkg-config, without
# any search path), runs it, and removes (purges) the package again. Needs root or
# sudo without a password, and dpkg; skipped (77) otherwise, or when the
# package is installed already (the test must leave the machine as it was).
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
package=libquorvex-dev
package32=lib32quorvex-dev

command -v dpkg >/dev/null && command -v cpack >/dev/null || { echo "skipped: no dpkg or cpack"; exit 77; }
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif sudo -n true 2>/dev/null; then
  sudo=(sudo -n)
else
  echo "skipped: needs root or sudo without a password"
  exit 77
fi
for p in "$package" "$package32"; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    echo "skipped: $p is installed already"
    exit 77
  fi
done

work=$(mktemp -d)
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then "${sudo[@]}" dpkg -P "$package32" "$package" >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The maintainer configured (QUORVEX_PACKAGE_MAINTAINER), or one for the test.
maintainer=()
if ! grep -q '^QUORVEX_PACKAGE_MAINTAINER:STRING=.' "$build/CMakeCache.txt"; then
  maintainer=(-D "CPACK_PACKAGE_CONTACT=QUORVEX package test <package-test@quorvex.example.org>")
fi
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" "${maintainer[@]}" >/dev/null)
deb=$(find "$work/out" -maxdepth 1 -name "${package}_*.deb" | head -n 1)
[ -n "$deb" ] || { echo "cpack made no $package package" >&2; exit 1; }
echo "package: $(basename "$deb")"
# As a distribution would take it: no lintian errors or warnings.
command -v lintian >/dev/null || { echo "lintian is missing (tests/setup.sh installs it)" >&2; exit 1; }
# The i386 libraries come as a package of their own where the build made them.
deb32=$(find "$work/out" -maxdepth 1 -name "${package32}_*.deb" | head -n 1)
if [ -d "$build/i386" ]; then
  [ -n "$deb32" ] || { echo "cpack made no $package32 package although the build has the i386 kit" >&2; exit 1; }
  echo "package: $(basename "$deb32")"
fi
for d in "$deb" ${deb32:+"$deb32"}; do
  lint_status=0
  lint=$(lintian --fail-on error,warning --tag-display-limit 0 "$d" 2>&1) || lint_status=$?
  [ "$lint_status" = 0 ] || { echo "lintian finds errors or warnings in $(basename "$d"):" >&2; echo "$lint" >&2; exit 1; }
done
# Libraries without debug information.
mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
for archive in "$work"/unpacked/usr/lib/*/libquorvex*.a; do
  if objdump -h "$archive" | grep -q '\.debug_'; then echo "$(basename "$archive") carries debug information" >&2; exit 1; fi
done

installed=1
"${sudo[@]}" dpkg -i "$deb" ${deb32:+"$deb32"} >/dev/null
files=$(dpkg -L "$package")
if [ -n "$deb32" ]; then files+=$'\n'$(dpkg -L "$package32"); fi
for expected in /usr/include/quorvex.h /usr/include/quorvex/menu.h /usr/share/man/man3/quorvex.3.gz \
  /usr/share/man/man3/quorvex-window.3.gz /usr/share/man/man3/win_open.3.gz /usr/share/man/man7/quorvex-settings.7.gz \
  /usr/share/doc/libquorvex-dev/copyright /usr/share/doc/libquorvex-dev/changelog.gz \
  /usr/share/doc/quorvex/examples/Makefile; do
  grep -qx "$expected" <<<"$files" || { echo "the package lacks $expected" >&2; exit 1; }
done

cmake -S "$here/consumer" -B "$work/cmake" -G Ninja >/dev/null
cmake --build "$work/cmake" >/dev/null
# shellcheck disable=SC2046
g++ -o "$work/consumer_pc" "$here/consumer/main.cpp" $(pkg-config --cflags --libs quorvex)
printf 'click 10 5\ntype x\n' >"$work/script"
for program in "$work/cmake/consumer" "$work/cmake/consumer100" "$work/consumer_pc"; do
  out=$(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched QUORVEX_SCRIPT="$work/script" "$program")
  [ "$out" = "text=Hallo clicks=1 key=x present=1" ] || { echo "$program: $out" >&2; exit 1; }
done

# The examples build from their installed Makefile, and run.
cp -r /usr/share/doc/quorvex/examples "$work/examples"
make -s -C "$work/examples" >/dev/null
printf 'key Esc\n' >"$work/esc"
QUORVEX_HOST=headless QUORVEX_SCRIPT="$work/esc" "$work/examples/menus/menus" >/dev/null

# quorvex-cc -m32 from the packages: a K&R program that keeps a pointer in
# an int builds for i386 and runs.
if [ -n "$deb32" ]; then
  printf '#include <stdio.h>\nmain() { int p = (int)"i386"; printf("%%s\\n", (char *)p); return 0; }\n' >"$work/KR.C"
  quorvex-cc -m32 -o "$work/kr" "$work/KR.C"
  out=$(QUORVEX_HOST=headless QUORVEX_STDOUT=untouched "$work/kr")
  [ "$out" = "i386" ] || { echo "quorvex-cc -m32 from the package: $out" >&2; exit 1; }
fi

"${sudo[@]}" dpkg -P ${deb32:+"$package32"} "$package" >/dev/null
installed=0
for file in $files; do
  if [ -f "$file" ]; then echo "dpkg -P left $file" >&2; exit 1; fi
done
[ ! -e /usr/include/quorvex ] || { echo "dpkg -P left /usr/include/quorvex" >&2; exit 1; }
echo "installed, used and removed again"
