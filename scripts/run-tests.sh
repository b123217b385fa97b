#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Builds Nuvalet with a CMake preset and runs its whole test suite: the tests that need
# a real X server under a private Xvfb, the rest on Qt's offscreen platform.
#   scripts/run-tests.sh [preset...]     (default: default asan qt6)
set -eu

cd "$(dirname "$0")/.."
[ $# -eq 0 ] && set -- default asan qt6

scripts/install-deps.sh

. scripts/private-x-server.sh
start_private_x_server_until_exit nuvalet-tests

JOBS=$(nproc)
for preset in "$@"; do
    echo "== $preset: configure and build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$JOBS"
    echo "== $preset: test"
    # The test presets carry the sanitizers' options.
    ctest --preset "$preset" -j "$JOBS"
done
