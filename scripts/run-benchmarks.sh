#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Builds the benchmarks (RelWithDebInfo) and runs them under a private Xvfb: every figure
# of the library next to the same Qt work done by hand. See BENCHMARKS.md.
#   scripts/run-benchmarks.sh [--qt6] [--build-dir DIR] [--callgrind] [benchmark options...]
#     --qt6        build against Qt 6 (preset benchmarks-qt6, else benchmarks)
#     --build-dir  build in DIR instead of the preset's own tree
#     --callgrind  count instructions under valgrind instead of timing (Show, Slide, Scale)
#     --display N  the Xvfb display number to take (default: the first free one)
#   Other options go to the benchmark binary, e.g. --benchmark_filter='^Show'.
set -eu

cd "$(dirname "$0")/.."
PRESET=benchmarks
BUILD_DIR=""
CALLGRIND=0
DISPLAY_NUMBER=""
while [ $# -gt 0 ]; do
    case "$1" in
    --qt6) PRESET=benchmarks-qt6 ;;
    --build-dir)
        BUILD_DIR=$2
        shift
        ;;
    --callgrind) CALLGRIND=1 ;;
    --display)
        DISPLAY_NUMBER=$2
        shift
        ;;
    *) break ;;
    esac
    shift
done
BUILD_DIR=${BUILD_DIR:-build/$PRESET}

scripts/install-deps.sh

cmake --preset "$PRESET" -B "$BUILD_DIR" >/dev/null
cmake --build "$BUILD_DIR" --target nuvalet_benchmarks -j "$(nproc)"
BENCHMARKS="$BUILD_DIR/benchmarks/nuvalet_benchmarks"

. scripts/private-x-server.sh
start_private_x_server_until_exit nuvalet-benchmarks "$DISPLAY_NUMBER"
export QT_QPA_PLATFORM=xcb

echo "nproc: $(nproc)"
echo "cpu: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"

if [ "$CALLGRIND" = 0 ]; then
    "$BENCHMARKS" --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true \
        --benchmark_display_aggregates_only=true "$@"
    exit 0
fi

# Each benchmark dumps the instructions of its measured part, labelled
# "<name> per=<divisor>"; the program itself turns the dumps' counts into ratios.
if ! valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$RUNTIME/cg.%p" \
    "$BENCHMARKS" --benchmark_filter='^(Show|Slide|Scale)' "$@" >"$RUNTIME/run.log" 2>&1; then
    cat "$RUNTIME/run.log" >&2
    exit 1
fi
grep -E '^(Show|ShowCall|ShowSliding|Slide|Scale)_(Library|Floor)/' "$RUNTIME/run.log" || true
echo
for dump in $(cd "$RUNTIME" && find . -maxdepth 1 -name 'cg.*.*' | sed 's|^\./||' | sort -t. -k3 -n); do
    label=$(sed -n 's/^desc: Trigger: Client Request: //p' "$RUNTIME/$dump")
    total=$(sed -n 's/^summary: //p; s/^totals: //p' "$RUNTIME/$dump" | head -n 1)
    [ -n "$label" ] && echo "$label $total"
done | "$BENCHMARKS" --instruction-ratios
