#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Builds the demo and runs it. With a display (X11 or Wayland) it opens the demo's window;
# without one it starts a private X server with a compositor and writes screenshots of the
# popups (scripts/wayland-demo.sh takes them under a headless Wayland compositor).
#   scripts/demo.sh
set -eu

cd "$(dirname "$0")/.."
ROOT=$(pwd)

scripts/install-deps.sh

cmake --preset default >/dev/null
cmake --build --preset default --target nuvalet-demo -j "$(nproc)"
DEMO="$ROOT/build/default/examples/demo/nuvalet-demo"

if [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${DISPLAY:-}" ]; then
    # Qt picks the platform: on Wayland the popups are layer surfaces where the compositor
    # offers them to a Qt 6 build, and popups of the demo's window elsewhere.
    exec "$DEMO"
fi

SHOTS="$ROOT/build/screenshots"
XCOMPMGR_PID=""
stop_compositor() {
    if [ -n "$XCOMPMGR_PID" ]; then
        kill "$XCOMPMGR_PID" 2>/dev/null || true
        wait "$XCOMPMGR_PID" 2>/dev/null || true
    fi
}
. scripts/private-x-server.sh
temporary_folder_until_exit nuvalet-demo stop_compositor
start_private_x_server "$RUNTIME"

# The popups are translucent: without a compositor they are drawn over black.
xcompmgr >"$RUNTIME/xcompmgr.log" 2>&1 &
XCOMPMGR_PID=$!

export QT_QPA_PLATFORM=xcb

echo "demo: no display; writing screenshots into $SHOTS (private X server $DISPLAY)"
"$DEMO" --screenshots "$SHOTS"
echo "demo: the screenshots are in $SHOTS"
