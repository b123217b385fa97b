#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# The demo's scripted mode on Wayland: builds the Qt 6 demo and writes its pictures, taken
# under a headless sway with swaybar at the bottom, into DIR (default build/screenshots-wayland,
# inside the root's own build/). Run it in the Debian 13 root, which has sway and grim:
#   scripts/debian13-root.sh scripts/wayland-demo.sh [DIR]
set -eu

cd "$(dirname "$0")/.."
SHOTS=${1:-build/screenshots-wayland}

cmake --preset qt6 >/dev/null
cmake --build --preset qt6 --target nuvalet-demo -j "$(nproc)"
DEMO="$(pwd)/build/qt6/examples/demo/nuvalet-demo"

. scripts/wayland-session.sh
. scripts/private-x-server.sh
temporary_folder_until_exit nuvalet-demo stop_wayland_session
SESSION=$RUNTIME
chmod 755 "$SESSION"

mkdir -p "$SHOTS"
# The demo runs as the compositor's user.
chown "$WAYLAND_SESSION_USER" "$SHOTS"
start_wayland_session "$SESSION" sway bottom
run_in_wayland_session "$DEMO" --screenshots "$(cd "$SHOTS" && pwd)"
