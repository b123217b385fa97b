#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Builds Nuvalet's DLL, demo and tests for 64-bit Windows with mingw-w64 against a Qt
# cross-built from Debian's source, and runs the whole test suite under wine on a private
# Xvfb; the suite checks the DLL's export table too.
#   scripts/run-windows-tests.sh     (Qt in $NUVALET_QT_WINDOWS; built first when missing)
set -eu

cd "$(dirname "$0")/.."
scripts/build-qt-windows.sh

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

JOBS=$(nproc)
echo "== windows: configure and build"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$JOBS"
# A test program that only lists its test functions, on the windows platform.
QT_QPA_PLATFORM=windows scripts/wine-run.sh "${NUVALET_QT_WINDOWS:-/opt/nuvalet-qt-windows}" \
    build/windows/bin/tst_win32window.exe -functions </dev/null >/dev/null 2>&1 || true
echo "== windows: test"
# A test that fails is run once more: under wine, rarely, a test on the windows platform
# stops in the middle of its run until QtTest's watchdog ends it. The watchdog waits two
# minutes for a test function rather than five; the slowest takes under 30 s here.
QTEST_FUNCTION_TIMEOUT=120000 ctest --preset windows -j "$JOBS" --repeat until-pass:2
