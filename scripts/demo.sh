#!/bin/sh
# Builds the demo and runs it. With a display it opens the demo's window; without one
# it starts a private X server with a compositor and writes screenshots of the popups.
#   scripts/demo.sh
set -eu

cd "$(dirname "$0")/.."
ROOT=$(pwd)

scripts/install-deps.sh

cmake --preset default >/dev/null
cmake --build --preset default --target nuvalet-demo -j "$(nproc)"
DEMO="$ROOT/build/default/examples/demo/nuvalet-demo"

if [ -n "${DISPLAY:-}" ]; then
    # On Wayland a client cannot place its own windows: the popup goes through XWayland.
    export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-xcb}"
    exec "$DEMO"
fi

SHOTS="$ROOT/build/screenshots"
RUNTIME=$(mktemp -d /tmp/nuvalet-demo.XXXXXX)
XVFB_PID=""
XCOMPMGR_PID=""
cleanup() {
    for pid in $XCOMPMGR_PID $XVFB_PID; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$RUNTIME"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# -noreset: without it the server resets when its last client leaves and forgets the
# root window's _NET_WORKAREA, through which the demo moves the taskbar.
DISPLAY_NUMBER=$(scripts/free-display.sh)
Xvfb ":$DISPLAY_NUMBER" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$RUNTIME/xvfb.log" 2>&1 &
XVFB_PID=$!
export DISPLAY=":$DISPLAY_NUMBER"
i=0
until xdpyinfo >/dev/null 2>&1; do
    i=$((i + 1))
    if [ $i -gt 100 ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
        echo "demo: Xvfb did not start" >&2
        cat "$RUNTIME/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done

# The popups are translucent: without a compositor they are drawn over black.
xcompmgr >"$RUNTIME/xcompmgr.log" 2>&1 &
XCOMPMGR_PID=$!

mkdir -m 700 "$RUNTIME/xdg"
export XDG_RUNTIME_DIR="$RUNTIME/xdg"
export DBUS_SESSION_BUS_ADDRESS=disabled:
export QT_XCB_GL_INTEGRATION=none
export QT_QPA_PLATFORM=xcb

echo "demo: no display; writing screenshots into $SHOTS (private X server $DISPLAY)"
"$DEMO" --screenshots "$SHOTS"
echo "demo: the screenshots are in $SHOTS"
