#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Installs every Debian package needed to build, test and demo Nuvalet.
# Idempotent: returns at once when everything is already there.
#   scripts/install-deps.sh            the Linux build, its tests (real window managers and
#                                      their panels among them) and the demo
#   scripts/install-deps.sh windows    the mingw-w64 cross compilers (posix threads: Qt needs
#                                      std::thread), wine and its fonts, dpkg-dev to unpack
#                                      Qt's source, ninja to build Qt 6 and a font for the
#                                      offscreen platform
set -eu

PACKAGES="build-essential cmake pkg-config
qtbase5-dev qtbase5-dev-tools qttools5-dev-tools
qt6-base-dev qt6-base-dev-tools
xvfb x11-utils x11-xserver-utils xcompmgr libxcb1-dev libxcb-xfixes0-dev libx11-dev libqt5x11extras5-dev
binutils libbenchmark-dev valgrind dbus-daemon clang-format clang libclang-rt-dev doxygen
at-spi2-core python3-pyatspi
i3-wm polybar openbox tint2 xfwm4 xfce4-panel xdotool"
if [ "${1:-}" = windows ]; then
    PACKAGES="$PACKAGES
g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
mingw-w64-x86-64-dev wine64 wine fonts-wine dpkg-dev xz-utils ninja-build fonts-dejavu-core"
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: missing packages:$missing (run as root to install them)" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=900 update -qq
# shellcheck disable=SC2086
apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends $missing
