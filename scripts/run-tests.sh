#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Builds Nuvalet with a CMake preset and runs its whole test suite: the tests that need
# a real X server under a private Xvfb, the rest on Qt's offscreen platform.
#   scripts/run-tests.sh [preset...]     (default: default asan qt6)
set -eu

cd "$(dirname "$0")/.."
ROOT=$(pwd)
[ $# -eq 0 ] && set -- default asan qt6

scripts/install-deps.sh

RUNTIME=$(mktemp -d /tmp/nuvalet-tests.XXXXXX)
. scripts/private-x-server.sh
cleanup() {
    stop_private_x_server
    rm -rf "$RUNTIME"
}
trap cleanup EXIT INT TERM
start_private_x_server "$RUNTIME"

export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:fast_unwind_on_malloc=0:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

JOBS=$(nproc)
for preset in "$@"; do
    echo "== $preset: configure and build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$JOBS"
    echo "== $preset: test"
    ctest --test-dir "build/$preset" --output-on-failure -j "$JOBS"
done
