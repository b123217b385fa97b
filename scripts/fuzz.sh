#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Builds the libFuzzer targets with the fuzz preset and runs each for a bounded time from its
# committed seeds: a crash, a sanitizer report, a failed check or an input slower than 10 s
# fails the run and leaves the input in build/fuzz/artifacts.
#   scripts/fuzz.sh [seconds]      (default: 60 per target)
set -eu

cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${1:-60}

scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

BUILD=build/fuzz
mkdir -p "$BUILD/corpus/markupfilter" "$BUILD/artifacts"
# New inputs go to the first folder; the committed seeds stay as they are.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    QT_QPA_PLATFORM=offscreen \
    "$BUILD/tests/fuzz/fuzz_markupfilter" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 \
    -rss_limit_mb=2048 -max_len=16384 -dict=tests/fuzz/markup.dict \
    -artifact_prefix="$BUILD/artifacts/" "$BUILD/corpus/markupfilter" tests/fuzz/corpus
