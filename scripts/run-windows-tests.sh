#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Builds Nuvalet's DLL, demo and tests for 64-bit Windows with mingw-w64 against a Qt
# cross-built from Debian's source, and runs the whole test suite under wine on a private
# Xvfb; the suite checks the DLL's export table too.
#   scripts/run-windows-tests.sh [preset...]   (default: windows windows-qt6)
# windows builds against Qt 5 in $NUVALET_QT_WINDOWS, windows-qt6 against Qt 6 in
# $NUVALET_QT6_WINDOWS; scripts/build-qt-windows.sh builds either first when missing.
#   JOBS   parallel compile jobs and tests (default: every core)
set -eu

cd "$(dirname "$0")/.."
[ $# -eq 0 ] && set -- windows windows-qt6
qt_version() {
    case $1 in
    windows) echo 5 ;;
    windows-qt6) echo 6 ;;
    *)
        echo "run-windows-tests: no Windows preset '$1'" >&2
        return 2
        ;;
    esac
}
qt_prefix() {
    if [ "$(qt_version "$1")" = 6 ]; then
        echo "${NUVALET_QT6_WINDOWS:-/opt/nuvalet-qt6-windows}"
    else
        echo "${NUVALET_QT_WINDOWS:-/opt/nuvalet-qt-windows}"
    fi
}
for preset in "$@"; do
    version=$(qt_version "$preset")
    scripts/build-qt-windows.sh "$version"
done

. scripts/private-x-server.sh
stop_wine() {
    # Every wine program of this run has ended with its session.
    wineserver -k 2>/dev/null || true
}
temporary_folder_until_exit nuvalet-windows-tests stop_wine
start_private_x_server "$RUNTIME"

export WINEPREFIX="$RUNTIME/wine" WINEDEBUG=-all
# No .NET or HTML engine: a fresh prefix would offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# The first program of a fresh wine session hands its output to the services wine starts,
# and the first one with a window to the desktop process, which keep it open for minutes:
# nothing may wait on that output. One session, kept alive, then serves the whole run.
mkdir -p "$WINEPREFIX"
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1

JOBS=${JOBS:-$(nproc)}
for preset in "$@"; do
    echo "== $preset: configure and build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$JOBS"
    # A test program that only lists its test functions, on the windows platform.
    QT_QPA_PLATFORM=windows scripts/wine-run.sh "$(qt_prefix "$preset")" \
        "build/$preset/bin/tst_win32window.exe" -functions </dev/null >/dev/null 2>&1 || true
    echo "== $preset: test"
    # QtTest's watchdog waits two minutes for a test function rather than five; the slowest
    # takes under 30 s here.
    QTEST_FUNCTION_TIMEOUT=120000 ctest --preset "$preset" -j "$JOBS"
done
