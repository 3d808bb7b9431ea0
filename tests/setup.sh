#!/usr/bin/env bash
# Installs what building and testing need when it is missing (Debian or
# Ubuntu, as root or with sudo that asks no password): the compiler, CMake,
# Ninja, GoogleTest, the ncurses headers, tmux for the terminal tests,
# libpng for the screen pictures, zlib and the console fonts to check the
# PC's font against them, Doxygen for the reference, pkg-config,
# make, dpkg-dev and lintian for the package tests, gcc-multilib and
# g++-multilib for the i386 build (quorvex-cc -m32), and Xvfb, xdotool and
# the terminal emulators for the tests in real terminals (xterm, kitty,
# rxvt-unicode, xfce4-terminal, gnome-terminal with the session bus it
# needs, konsole, alacritty, mlterm, st, zutty; Mesa's
# software renderer for the ones drawing with OpenGL), SDL2 for the window
# host and the speaker's sound. Prints what it installs; does nothing when all is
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
need make command -v make
need pkg-config command -v pkg-config
need lintian command -v lintian
need dpkg-dev command -v dpkg-shlibdeps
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
need rxvt-unicode command -v urxvt
need xfce4-terminal command -v xfce4-terminal
need gnome-terminal command -v gnome-terminal
need dbus-x11 command -v dbus-launch
need konsole command -v konsole
need alacritty command -v alacritty
need mlterm command -v mlterm
need stterm command -v stterm
need zutty command -v zutty
need xdotool command -v xdotool
need x11-utils command -v xdpyinfo
need libgl1-mesa-dri dpkg -s libgl1-mesa-dri
need gcc-multilib dpkg -s gcc-multilib
need g++-multilib dpkg -s g++-multilib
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
