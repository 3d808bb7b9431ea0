#!/usr/bin/env bash
# Installs what building and testing need when it is missing (Debian or
# Ubuntu, as root or with sudo that asks no password): the compiler, CMake,
# Ninja, GoogleTest, the ncurses headers, tmux for the terminal tests,
# libpng, zlib and the console fonts for the screen pictures, Doxygen for
# the reference, pkg-config for the package tests, and Xvfb, xterm, kitty
# (with Mesa's software renderer) and xdotool for the tests in real
# terminal emulators, SDL2 for the window host and the speaker's sound. Prints what it installs; does nothing when all is
# there.
set -euo pipefail

missing=()
need() {  # need PACKAGE CHECK...: PACKAGE is missing unless the check succeeds
  local package=$1
  shift
  "$@" >/dev/null 2>&1 || missing+=("$package")
}
need cmake command -v cmake
need ninja-build command -v ninja
need g++ command -v g++
need pkg-config command -v pkg-config
need tmux command -v tmux
need doxygen command -v doxygen
need libgtest-dev test -e /usr/include/gtest/gtest.h
need libncurses-dev test -e /usr/include/ncurses.h
need libpng-dev test -e /usr/include/png.h
need zlib1g-dev test -e /usr/include/zlib.h
need console-setup-linux test -e /usr/share/consolefonts/FullGreek-VGA16.psf.gz
need xvfb command -v Xvfb
need xterm command -v xterm
need kitty command -v kitty
need xdotool command -v xdotool
need x11-utils command -v xdpyinfo
need libgl1-mesa-dri dpkg -s libgl1-mesa-dri
need libsdl2-dev test -e /usr/include/SDL2/SDL.h

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif sudo -n true 2>/dev/null; then
  sudo=(sudo -n)
else
  echo "setup: cannot install (not root, and sudo asks for a password); install these: ${missing[*]}" >&2
  exit 1
fi
"${sudo[@]}" apt-get update -qq </dev/null
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" </dev/null
