#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Runs tests under valgrind's memcheck: any memory error or definite leak fails the run.
#   scripts/memcheck.sh [--qt6] [test...]
#     (default: the tests labelled memcheck in tests/CMakeLists.txt)
# Builds the preset memcheck (memcheck-qt6 with --qt6), Debug without sanitizers, and runs
# each test on Qt's offscreen platform, unless QT_QPA_PLATFORM says otherwise (an X11 test
# needs QT_QPA_PLATFORM=xcb and a DISPLAY). NUVALET_STRESS_OPS sets the length of
# the stress run, 2000 operations by default here.
set -eu

cd "$(dirname "$0")/.."
ROOT=$(pwd)

PRESET=memcheck
if [ "${1:-}" = "--qt6" ]; then
    PRESET=memcheck-qt6
    shift
fi
BUILD=build/$PRESET

scripts/install-deps.sh

cmake --preset "$PRESET" >/dev/null
# Each of these tests is one executable of its own name.
# shellcheck disable=SC2046
[ $# -eq 0 ] && set -- $(cd "$BUILD" && ctest -N -L '^memcheck$' | sed -n 's/^ *Test *#[0-9]*: //p')
if [ $# -eq 0 ]; then
    echo "memcheck: no test labelled memcheck" >&2
    exit 1
fi
cmake --build --preset "$PRESET" -j "$(nproc)" --target "$@"

. scripts/private-x-server.sh
temporary_folder_until_exit nuvalet-memcheck
quiet_qt_environment "$RUNTIME"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# Ten times slower under valgrind than without.
export NUVALET_STRESS_OPS="${NUVALET_STRESS_OPS:-2000}"

failed=""
for test in "$@"; do
    echo "== memcheck: $test"
    if ! valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite \
        --error-exitcode=1 --num-callers=30 --suppressions="$ROOT/tests/valgrind.supp" \
        "$BUILD/tests/$test"; then
        failed="$failed $test"
    fi
done

if [ -n "$failed" ]; then
    echo "memcheck: failed:$failed" >&2
    exit 1
fi
echo "memcheck: $# passed, 0 failed"
