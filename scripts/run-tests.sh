#!/bin/sh
# Builds Nuvalet with a CMake preset and runs its whole test suite: the tests that need
# a real X server under a private Xvfb, the rest on Qt's offscreen platform.
#   scripts/run-tests.sh [preset...]     (default: default asan qt6)
set -eu

cd "$(dirname "$0")/.."
ROOT=$(pwd)
[ $# -eq 0 ] && set -- default asan qt6

scripts/install-deps.sh

RUNTIME=$(mktemp -d /tmp/nuvalet-tests.XXXXXX)
XVFB_PID=""
cleanup() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$RUNTIME"
}
trap cleanup EXIT INT TERM

# -noreset: without it the server resets when its last client leaves and forgets
# the root window's _NET_WORKAREA.
DISPLAY_NUMBER=$(scripts/free-display.sh)
Xvfb ":$DISPLAY_NUMBER" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$RUNTIME/xvfb.log" 2>&1 &
XVFB_PID=$!
export DISPLAY=":$DISPLAY_NUMBER"
i=0
until xdpyinfo >/dev/null 2>&1; do
    i=$((i + 1))
    if [ $i -gt 100 ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
        echo "run-tests: Xvfb did not start" >&2
        cat "$RUNTIME/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done

mkdir -m 700 "$RUNTIME/xdg"
export XDG_RUNTIME_DIR="$RUNTIME/xdg"
export DBUS_SESSION_BUS_ADDRESS=disabled:
export QT_XCB_GL_INTEGRATION=none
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
