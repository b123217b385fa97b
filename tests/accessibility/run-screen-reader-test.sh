#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Runs screen_reader_client.py against the host HOST as a desktop runs a screen reader: a
# session bus of its own, the accessibility bus and its registry started on it, and the
# screen-reader flag set before the host starts. Needs DISPLAY (the test X server).
# Exits 77, which CTest counts as skipped, when AT-SPI or pyatspi is not installed.
#   run-screen-reader-test.sh HOST
set -eu

here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
# pyatspi comes with the system's Python, which another python3 on PATH may hide.
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3

skip() {
    echo "skipped: $1"
    exit 77
}

if [ "${1:-}" != --in-session ]; then
    [ -n "${DISPLAY:-}" ] || skip "no DISPLAY"
    for tool in dbus-run-session dbus-send "$python" xprop; do
        command -v "$tool" >/dev/null 2>&1 || skip "$tool is missing"
    done
    [ -x "$launcher" ] || skip "$launcher is missing (Debian: at-spi2-core)"
    "$python" -c 'import pyatspi' 2>/dev/null || skip "pyatspi is missing (Debian: python3-pyatspi)"
    exec dbus-run-session -- sh "$0" --in-session "$1"
fi
host=$2

"$launcher" --launch-immediately &
launcher_pid=$!
# The launcher publishes its bus on the X root window, where Qt and libatspi look first: a
# bus that is gone would otherwise be found there by the next program on this display.
trap 'kill "$launcher_pid" 2>/dev/null; wait "$launcher_pid" 2>/dev/null; xprop -root -remove AT_SPI_BUS' EXIT

# Asked of the session bus itself: a call to org.a11y.Bus would start a second launcher.
bus_is_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true
}
tries=0
until bus_is_up; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { echo "the accessibility bus did not come up"; exit 1; }
    sleep 0.1
done
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null

"$python" "$here/screen_reader_client.py" "$host"
