#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Installs every Debian package needed to build, test and demo Nuvalet.
# Idempotent: returns at once when everything is already there.
set -eu

PACKAGES="build-essential cmake pkg-config
qtbase5-dev qtbase5-dev-tools qttools5-dev-tools
qt6-base-dev qt6-base-dev-tools
xvfb x11-utils x11-xserver-utils xcompmgr libxcb1-dev libxcb-xfixes0-dev libx11-dev libqt5x11extras5-dev
binutils libbenchmark-dev valgrind dbus-daemon clang-format
at-spi2-core python3-pyatspi"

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
apt-get update -qq
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends $missing
