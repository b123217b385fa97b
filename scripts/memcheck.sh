#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Runs tests under valgrind's memcheck: any memory error or definite leak fails the run.
#   scripts/memcheck.sh [--qt6] [test...]
#     (default: the tests labelled memcheck in tests/CMakeLists.txt)
# Builds a Debug tree without sanitizers in build/memcheck (build/memcheck-qt6 with --qt6)
# and runs each test on Qt's offscreen platform, unless QT_QPA_PLATFORM says otherwise (an
# X11 test needs QT_QPA_PLATFORM=xcb and a DISPLAY). NUVALET_STRESS_OPS sets the length of
# the stress run, 2000 operations by default here.
set -eu

cd "$(dirname "$0")/.."
ROOT=$(pwd)

BUILD=build/memcheck
QT_MAJOR=5
if [ "${1:-}" = "--qt6" ]; then
    BUILD=build/memcheck-qt6
    QT_MAJOR=6
    shift
fi

scripts/install-deps.sh

cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DNUVALET_WARNINGS_AS_ERRORS=ON \
    -DNUVALET_BUILD_EXAMPLES=OFF -DNUVALET_QT_MAJOR_VERSION="$QT_MAJOR" >/dev/null
# Each of these tests is one executable of its own name.
# shellcheck disable=SC2046
[ $# -eq 0 ] && set -- $(cd "$BUILD" && ctest -N -L '^memcheck$' | sed -n 's/^ *Test *#[0-9]*: //p')
if [ $# -eq 0 ]; then
    echo "memcheck: no test labelled memcheck" >&2
    exit 1
fi
cmake --build "$BUILD" -j "$(nproc)" --target "$@"

RUNTIME=$(mktemp -d /tmp/nuvalet-memcheck.XXXXXX)
trap 'rm -rf "$RUNTIME"' EXIT INT TERM
mkdir -m 700 "$RUNTIME/xdg"
export XDG_RUNTIME_DIR="$RUNTIME/xdg"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export DBUS_SESSION_BUS_ADDRESS=disabled:
export QT_XCB_GL_INTEGRATION=none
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
