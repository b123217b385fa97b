#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Headless Wayland compositors for the tests and the demo, meant to be sourced after
# scripts/private-x-server.sh:
#   . scripts/private-x-server.sh
#   . scripts/wayland-session.sh
#   start_wayland_session DIR COMPOSITOR [BAR_EDGE]    (sway, labwc or weston; bottom, top,
#                                                      left or right)
#   run_in_wayland_session [VARIABLE=VALUE...] COMMAND [ARG...]
#   stop_wayland_session
# DIR is a fresh folder for the session's runtime files and logs. The compositor runs as the
# ordinary user of the Debian 13 root, "nuvalet" (sway refuses to run as root), on a
# 1280x800 output with a bar of BarColor at BAR_EDGE: swaybar on sway (top or bottom only),
# waybar on labwc. Clients run as that user too, on Qt's wayland platform. weston, which has no
# virtual pointer, runs in a window of a private X server at its origin, with no window
# manager: its seat takes the pointer moves and clicks of xdotool there (DISPLAY, set for the
# clients too).

WAYLAND_SESSION_USER=nuvalet
WAYLAND_BAR_COLOR="#1d2330"
WAYLAND_BAR_THICKNESS=30
WAYLAND_SESSION_PID=""

# The bar's configuration for waybar at edge $1, in folder $2.
write_waybar_config() {
    case $1 in
        left | right) _size="\"width\": $WAYLAND_BAR_THICKNESS" ;;
        *) _size="\"height\": $WAYLAND_BAR_THICKNESS" ;;
    esac
    cat >"$2/waybar.json" <<WAYBAR
{ "layer": "top", "position": "$1", $_size, "exclusive": true,
  "modules-left": [], "modules-center": [], "modules-right": [] }
WAYBAR
    cat >"$2/waybar.css" <<WAYBAR
* { border: none; border-radius: 0; min-height: 0; min-width: 0; }
window#waybar { background: $WAYLAND_BAR_COLOR; }
WAYBAR
}

start_wayland_session() {
    WAYLAND_SESSION_DIR=$1
    _compositor=$2
    _edge=${3:-}
    if [ "$_compositor" = weston ]; then
        start_private_x_server "$WAYLAND_SESSION_DIR" || return 1
    fi
    _runtime=$WAYLAND_SESSION_DIR/runtime
    mkdir -p "$_runtime"
    chown "$WAYLAND_SESSION_USER" "$WAYLAND_SESSION_DIR" "$_runtime"
    chmod 700 "$_runtime"
    _waybar=""
    if [ -n "$_edge" ] && [ "$_compositor" != sway ]; then
        write_waybar_config "$_edge" "$WAYLAND_SESSION_DIR"
        # waybar will not start without a session bus.
        _waybar="dbus-run-session waybar -c $WAYLAND_SESSION_DIR/waybar.json -s $WAYLAND_SESSION_DIR/waybar.css"
    fi
    case $_compositor in
        sway)
            {
                echo "output HEADLESS-1 resolution 1280x800 bg #304050 solid_color"
                echo "default_border none"
                echo "xwayland disable"
                if [ -n "$_edge" ]; then
                    echo "bar {"
                    echo "    position $_edge"
                    echo "    height $WAYLAND_BAR_THICKNESS"
                    echo "    workspace_buttons no"
                    echo "    binding_mode_indicator no"
                    echo "    colors {"
                    echo "        background $WAYLAND_BAR_COLOR"
                    echo "    }"
                    echo "}"
                fi
            } >"$WAYLAND_SESSION_DIR/sway.config"
            # A test may move the bar: swaybar takes a new position only from the file.
            chown "$WAYLAND_SESSION_USER" "$WAYLAND_SESSION_DIR/sway.config"
            set -- sway --config "$WAYLAND_SESSION_DIR/sway.config"
            ;;
        labwc)
            mkdir -p "$WAYLAND_SESSION_DIR/labwc"
            chown "$WAYLAND_SESSION_USER" "$WAYLAND_SESSION_DIR/labwc"
            set -- labwc --config-dir "$WAYLAND_SESSION_DIR/labwc"
            [ -n "$_waybar" ] && set -- "$@" --startup "$_waybar"
            ;;
        weston)
            set -- env DISPLAY="$DISPLAY" weston --backend=x11 --renderer=pixman --width=1280 \
                --height=800 --debug
            ;;
        *)
            echo "wayland-session: unknown compositor $_compositor" >&2
            return 1
            ;;
    esac
    setpriv --reuid="$WAYLAND_SESSION_USER" --regid="$WAYLAND_SESSION_USER" --init-groups env -i HOME="$WAYLAND_SESSION_DIR" \
        PATH="$PATH" XDG_RUNTIME_DIR="$_runtime" WLR_BACKENDS=headless WLR_RENDERER=pixman \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=1 "$@" \
        >"$WAYLAND_SESSION_DIR/$_compositor.log" 2>&1 &
    WAYLAND_SESSION_PID=$!
    # The compositor is ready once its socket exists; a bar, once it has drawn.
    _tries=0
    while [ -z "$(find "$_runtime" -maxdepth 1 -name 'wayland-*' ! -name '*.lock' 2>/dev/null)" ]; do
        _tries=$((_tries + 1))
        if [ $_tries -gt 100 ] || ! kill -0 "$WAYLAND_SESSION_PID" 2>/dev/null; then
            echo "wayland-session: $_compositor did not start" >&2
            tail -n 20 "$WAYLAND_SESSION_DIR/$_compositor.log" >&2
            return 1
        fi
        sleep 0.1
    done
    WAYLAND_SESSION_DISPLAY=$(basename "$(find "$_runtime" -maxdepth 1 -name 'wayland-*' ! -name '*.lock' | head -n 1)")
    [ -n "$_edge" ] && sleep 1
    return 0
}

run_in_wayland_session() {
    setpriv --reuid="$WAYLAND_SESSION_USER" --regid="$WAYLAND_SESSION_USER" --init-groups env -i HOME="$WAYLAND_SESSION_DIR" PATH="$PATH" \
        LANG=C.UTF-8 XDG_RUNTIME_DIR="$WAYLAND_SESSION_DIR/runtime" \
        WAYLAND_DISPLAY="$WAYLAND_SESSION_DISPLAY" QT_QPA_PLATFORM=wayland \
        ${XVFB_PID:+DISPLAY="$DISPLAY"} \
        SWAYSOCK="$(find "$WAYLAND_SESSION_DIR/runtime" -maxdepth 1 -name 'sway-ipc.*' | head -n 1)" \
        NUVALET_BAR_COLOR="$WAYLAND_BAR_COLOR" "$@"
}

stop_wayland_session() {
    if [ -n "$WAYLAND_SESSION_PID" ]; then
        kill "$WAYLAND_SESSION_PID" 2>/dev/null || true
        wait "$WAYLAND_SESSION_PID" 2>/dev/null || true
        WAYLAND_SESSION_PID=""
    fi
    stop_private_x_server
}
