# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Sourced by the scripts that need a private X server or a folder of their own; POSIX sh.
#   start_private_x_server RUNTIME_DIR [N]  starts Xvfb 1920x1080 on display N (default: a
#                                           free one), exports DISPLAY and a quiet Qt
#                                           environment, sets XVFB_PID
#   stop_private_x_server                stops it again (safe to call twice)
#   temporary_folder_until_exit NAME [CLEAN_UP]
#                                        a fresh folder /tmp/NAME.XXXXXX, set as RUNTIME; on
#                                        exit, also at INT or TERM, the command CLEAN_UP runs
#                                        (a function of the script's own, no arguments),
#                                        then the private X server stops and the folder goes
#   start_private_x_server_until_exit NAME [N]
#                                        a private X server in such a folder
#   quiet_qt_environment RUNTIME_DIR     exports a private XDG_RUNTIME_DIR below RUNTIME_DIR
#                                        and keeps Qt off the session bus and OpenGL

start_private_x_server() {
    _runtime=$1
    # The server takes a free display itself, so two starting at once cannot pick the same
    # one, and writes its number to -displayfd once it accepts connections.
    # -noreset: without it the server resets when its last client leaves and forgets
    # the root window's _NET_WORKAREA, through which the taskbar is simulated.
    : >"$_runtime/display"
    Xvfb ${2:+":$2"} -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset \
        3>"$_runtime/display" >"$_runtime/xvfb.log" 2>&1 &
    XVFB_PID=$!
    _tries=0
    until [ "$(wc -l <"$_runtime/display")" -gt 0 ]; do
        _tries=$((_tries + 1))
        if [ $_tries -gt 100 ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
            echo "Xvfb did not start:" >&2
            cat "$_runtime/xvfb.log" >&2
            return 1
        fi
        sleep 0.1
    done
    export DISPLAY=":$(cat "$_runtime/display")"
    quiet_qt_environment "$_runtime"
}

quiet_qt_environment() {
    mkdir -p -m 700 "$1/xdg"
    export XDG_RUNTIME_DIR="$1/xdg"
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    export QT_XCB_GL_INTEGRATION=none
}

stop_private_x_server() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=""
    fi
}

temporary_folder_until_exit() {
    RUNTIME=$(mktemp -d "/tmp/$1.XXXXXX")
    _clean_up=${2:-:}
    trap '"$_clean_up"; stop_private_x_server; rm -rf "$RUNTIME"' EXIT
    trap 'exit 130' INT TERM
}

start_private_x_server_until_exit() {
    temporary_folder_until_exit "$1"
    start_private_x_server "$RUNTIME" "${2:-}"
}
