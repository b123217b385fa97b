#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Cross-builds Qt 5's qtbase for 64-bit Windows with mingw-w64, from Debian's own source
# package (Debian ships no Qt for Windows), into a folder outside the checkout. Returns at
# once when that folder already holds a finished build of the same configuration.
#   NUVALET_QT_WINDOWS  where Qt goes (default /opt/nuvalet-qt-windows)
#   JOBS                parallel compile jobs (default: every core)
# About 4 minutes on 10 cores, 21 on 2; 107 MB installed.
set -eu

cd "$(dirname "$0")/.."
PREFIX=${NUVALET_QT_WINDOWS:-/opt/nuvalet-qt-windows}
JOBS=${JOBS:-$(nproc)}
STAMP="$PREFIX/nuvalet-qt-build.stamp"

# Only what the library, its tests and its examples use. Debian's repacked source lacks
# src/3rdparty/wintab, which tablet events need.
OPTIONS="-xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32-
-release -opensource -confirm-license -nomake examples -nomake tests
-no-opengl -no-dbus -no-pkg-config -no-icu -no-feature-tabletevent
-no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent -no-feature-printer
-qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype"
OPTIONS=$(echo $OPTIONS)

scripts/install-deps.sh windows

if [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$OPTIONS" ]; then
    echo "build-qt-windows: $PREFIX holds a finished build"
    exit 0
fi

# A deb-src twin of the system's own sources (same archive, same suites), so that the
# source matches the Qt the Linux builds use.
if [ -z "$(apt-cache showsrc qtbase-opensource-src 2>/dev/null)" ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "build-qt-windows: apt knows no source packages (run as root to add them)" >&2
        exit 1
    fi
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
            >/etc/apt/sources.list.d/nuvalet-deb-src.sources
    else
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list \
            >/etc/apt/sources.list.d/nuvalet-deb-src.list
    fi
    apt-get -o DPkg::Lock::Timeout=900 update -qq
fi

WORK=$(mktemp -d "${TMPDIR:-/var/tmp}/nuvalet-qt-windows.XXXXXX")
# apt downloads as its own user where that user may write.
chown _apt "$WORK" 2>/dev/null || true
trap 'rm -rf "$WORK"' EXIT
trap 'exit 130' INT TERM
start=$(date +%s)

echo "== build-qt-windows: fetching Debian's qtbase source"
(cd "$WORK" && apt-get source -qq qtbase-opensource-src >/dev/null)
SOURCE=$(find "$WORK" -mindepth 1 -maxdepth 1 -type d -name 'qtbase-opensource-src-*')

echo "== build-qt-windows: configure ($PREFIX)"
rm -rf "$PREFIX"
mkdir -p "$WORK/build"
# shellcheck disable=SC2086
(cd "$WORK/build" && "$SOURCE/configure" -prefix "$PREFIX" $OPTIONS >configure.log 2>&1) || {
    tail -n 40 "$WORK/build/configure.log" >&2
    exit 1
}

echo "== build-qt-windows: build with $JOBS jobs"
make -C "$WORK/build" -s -j "$JOBS" >"$WORK/build/make.log" 2>&1 || {
    tail -n 40 "$WORK/build/make.log" >&2
    exit 1
}
make -C "$WORK/build" -s install >/dev/null
echo "$OPTIONS" >"$STAMP"
echo "== build-qt-windows: done in $(($(date +%s) - start)) s"
