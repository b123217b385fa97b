#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Runs the Wayland test of a Qt 6 build in headless compositors, one session per bar: sway with
# swaybar at the bottom and at the top, labwc with waybar at the right and at the left (layer
# surfaces), and weston (no layer shell: popups of the host's window); then the demo's
# scripted mode under sway, which must write all its pictures. Needs the compositors
# and the ordinary user of the Debian 13 root; CI runs it there after the Qt 6 build:
#   scripts/debian13-root.sh scripts/wayland-tests.sh [SESSION...]
# SESSION: sway-bottom, sway-top, labwc-right, labwc-left, weston or demo (default: all).
set -eu

cd "$(dirname "$0")/.."
TEST=$(pwd)/build/qt6/tests/tst_waylandpopups
[ -x "$TEST" ] || { echo "wayland-tests: no $TEST (build the qt6 preset first)" >&2; exit 1; }

. scripts/wayland-session.sh
. scripts/private-x-server.sh
temporary_folder_until_exit nuvalet-wayland stop_wayland_session
# The compositors' user makes each session's folder in it.
SESSIONS=$RUNTIME
chmod 755 "$SESSIONS"

failed=""
SELECTED=${*:-sway-bottom sway-top labwc-right labwc-left weston demo}
selected() {
    case " $SELECTED " in
        *" $1 "*) return 0 ;;
        *) return 1 ;;
    esac
}

run_session() {
    _name=$1
    selected "$_name" || return 0
    _compositor=$2
    _edge=$3
    _expected=$4
    _dir=$SESSIONS/$_name
    mkdir -p "$_dir"
    echo "== wayland: $_name"
    start_wayland_session "$_dir" "$_compositor" "$_edge" || { failed="$failed $_name"; return 0; }
    _shooter=grim
    [ "$_compositor" = weston ] && _shooter=weston-screenshooter
    if ! run_in_wayland_session NUVALET_EXPECTED_PLATFORM="$_expected" \
        NUVALET_BAR_EDGE="$_edge" NUVALET_BAR_THICKNESS="$WAYLAND_BAR_THICKNESS" \
        NUVALET_SCREENSHOOTER="$_shooter" "$TEST"; then
        failed="$failed $_name"
        echo "-- $_compositor's log:"
        tail -n 20 "$_dir/$_compositor.log"
    fi
    stop_wayland_session
}

run_session sway-bottom sway bottom layer-shell
run_session sway-top sway top layer-shell
run_session labwc-right labwc right layer-shell
run_session labwc-left labwc left layer-shell
run_session weston weston "" transient

if selected demo; then
    echo "== wayland: demo"
    scripts/wayland-demo.sh "$SESSIONS/demo" || failed="$failed demo"
fi

if [ -n "$failed" ]; then
    echo "wayland-tests: failed in:$failed" >&2
    exit 1
fi
