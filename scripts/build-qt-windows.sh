#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Cross-builds Qt's qtbase for 64-bit Windows with mingw-w64, from Debian's own source
# package (Debian ships no Qt for Windows), into a folder outside the checkout. Returns at
# once when that folder already holds a finished build of the same configuration.
#   scripts/build-qt-windows.sh [5|6]    Qt 5.15 (default), or Qt 6.4 built with Debian's own
#                                        Qt 6 tools (moc, uic, rcc) from qt6-base-dev-tools
#   NUVALET_QT_WINDOWS   where Qt 5 goes (default /opt/nuvalet-qt-windows)
#   NUVALET_QT6_WINDOWS  where Qt 6 goes (default /opt/nuvalet-qt6-windows)
#   JOBS                 parallel compile jobs (default: every core)
# Each takes about 2200 to 2400 s of CPU (some 20 minutes on 2 cores); 107 MB installed for
# Qt 5, 82 MB for Qt 6.
set -eu

cd "$(dirname "$0")/.."
VERSION=${1:-5}
JOBS=${JOBS:-$(nproc)}

# Only what the library, its tests and its examples use. Debian's repacked sources lack
# src/3rdparty/wintab, which tablet events need.
case $VERSION in
5)
    PREFIX=${NUVALET_QT_WINDOWS:-/opt/nuvalet-qt-windows}
    SOURCE_PACKAGE=qtbase-opensource-src
    OPTIONS="-xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32-
-release -opensource -confirm-license -nomake examples -nomake tests
-no-opengl -no-dbus -no-pkg-config -no-icu -no-feature-tabletevent
-no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent -no-feature-printer
-qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype"
    CMAKE_OPTIONS=""
    ;;
6)
    PREFIX=${NUVALET_QT6_WINDOWS:-/opt/nuvalet-qt6-windows}
    SOURCE_PACKAGE=qt6-base
    # Host tools of the very version of the source: both come from the same archive.
    OPTIONS="-xplatform win32-g++ -qt-host-path /usr
-release -opensource -confirm-license -nomake examples -nomake tests
-no-opengl -no-dbus -no-pkg-config -no-icu -no-feature-tabletevent -no-feature-zstd
-no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent
-no-feature-printsupport -no-feature-androiddeployqt
-qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype"
    # Without OpenGL there is none to choose at run time either.
    CMAKE_OPTIONS="-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DFEATURE_dynamicgl=OFF"
    ;;
*)
    echo "build-qt-windows: Qt 5 or 6, not '$VERSION'" >&2
    exit 2
    ;;
esac
# One line: the stamp's text.
# shellcheck disable=SC2086,SC2116
OPTIONS=$(echo $OPTIONS ${CMAKE_OPTIONS:+-- $CMAKE_OPTIONS})
STAMP="$PREFIX/nuvalet-qt-build.stamp"

scripts/install-deps.sh windows

if [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$OPTIONS" ]; then
    echo "build-qt-windows: $PREFIX holds a finished build of Qt $VERSION"
    exit 0
fi

# A deb-src twin of the system's own sources (same archive, same suites), so that the
# source matches the Qt the Linux builds use.
if [ -z "$(apt-cache showsrc "$SOURCE_PACKAGE" 2>/dev/null)" ]; then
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

echo "== build-qt-windows: fetching Debian's $SOURCE_PACKAGE source"
(cd "$WORK" && apt-get source -qq "$SOURCE_PACKAGE" >/dev/null)
SOURCE=$(find "$WORK" -mindepth 1 -maxdepth 1 -type d -name "$SOURCE_PACKAGE-*")

echo "== build-qt-windows: configure Qt $VERSION ($PREFIX)"
rm -rf "$PREFIX"
mkdir -p "$WORK/build"
# Qt 6 builds with CMake: the project's own toolchain file, with the prefix as the Qt it
# looks for. Left out of the stamp, which then names no checkout.
TOOLCHAIN=""
if [ "$VERSION" = 6 ]; then
    TOOLCHAIN="-DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/mingw-w64-x86_64.cmake -DNUVALET_QT_WINDOWS=$PREFIX"
fi
# shellcheck disable=SC2086
(cd "$WORK/build" && "$SOURCE/configure" -prefix "$PREFIX" $OPTIONS $TOOLCHAIN >configure.log 2>&1) || {
    tail -n 40 "$WORK/build/configure.log" >&2
    exit 1
}

echo "== build-qt-windows: build with $JOBS jobs"
if [ "$VERSION" = 5 ]; then
    make -C "$WORK/build" -s -j "$JOBS" >"$WORK/build/make.log" 2>&1 || {
        tail -n 40 "$WORK/build/make.log" >&2
        exit 1
    }
    make -C "$WORK/build" -s install >/dev/null
else
    cmake --build "$WORK/build" -j "$JOBS" >"$WORK/build/make.log" 2>&1 || {
        # Qt's own headers warn at length: the errors, not the last lines.
        grep -E -A 4 '^FAILED:| error: |fatal error:' "$WORK/build/make.log" | cut -c 1-300 |
            head -n 60 >&2
        exit 1
    }
    cmake --install "$WORK/build" >/dev/null
fi
echo "$OPTIONS" >"$STAMP"
echo "== build-qt-windows: done in $(($(date +%s) - start)) s"
