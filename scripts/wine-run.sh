#!/bin/bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Runs a Windows program under wine with the environment a Linux test gets, so that ctest
# runs a cross build's tests unchanged (the toolchain file makes it CMake's emulator).
#   scripts/wine-run.sh QT_PREFIX PROGRAM [ARGUMENT...]
# The program finds the compiler's runtime and Qt's DLLs; NUVALET_WINEPATH adds folders.
set -eu
qt=$1
shift

# Wine keeps the Unix QT_* variables from its programs and passes WINEQT_* on as QT_*:
# without this every test would silently run on the windows platform.
# ${!QT_@}: the names of the variables set that begin with QT_; ${!name}: a variable's value.
for name in "${!QT_@}"; do
    export "WINE$name=${!name}"
done
# QtTest logs through OutputDebugString when a program has no console.
export WINEQT_FORCE_STDERR_LOGGING=1
export WINEQT_PLUGIN_PATH="Z:$qt/plugins"
# The offscreen platform looks for fonts beside Qt's libraries, where a cross build has none.
if [ -z "${WINEQT_QPA_FONTDIR:-}" ] && [ -d /usr/share/fonts/truetype/dejavu ]; then
    export WINEQT_QPA_FONTDIR=Z:/usr/share/fonts/truetype/dejavu
fi

runtime_dir() {
    dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name="$1")"
}
path="Z:$(runtime_dir libstdc++-6.dll);Z:$(runtime_dir libwinpthread-1.dll);Z:$qt/bin"
for dir in $(echo "${NUVALET_WINEPATH:-}" | tr ':' ' '); do
    path="$path;Z:$dir"
done
export WINEPATH="$path${WINEPATH:+;$WINEPATH}"
export WINEDEBUG=${WINEDEBUG:--all}

exec wine "$@"
