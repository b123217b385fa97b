#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
"""Listens to the screen-reader host as a screen reader does, over AT-SPI.

For each of the two content widgets: an object of role alert whose name is the title
becomes showing (or an announcement with the title arrives), its description is the
message, every button in it has a name, pressing the launch button through its action
runs Launch, and the host's line edit keeps the focus throughout.

Usage: screen_reader_client.py HOST_EXECUTABLE (inside a session with the accessibility
bus running and the screen-reader flag set). NUVALET_QT_ANNOUNCES=1: the host's Qt sends
announcements, and each notification must be announced as "title, message" too.
"""

import os
import queue
import subprocess
import sys
import threading
import time

import pyatspi
from gi.repository import GLib

CASES = [
    # command, title, message as read, launch caption, remind caption
    ("standard", "Update available", "Version 2.4 is ready to install.",
     "Install now", "Remind me later"),
    ("flexible", "Meeting at ten", "Room 4, second floor.", "Join", "Snooze"),
]
TIMEOUT = 10.0
# Qt 6.8 and newer announce each notification as well.
ANNOUNCES = os.environ.get("NUVALET_QT_ANNOUNCES") == "1"

failures = []
events = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, flush=True)


def on_event(event):
    try:
        source = event.source
        events.append({
            "type": event.type,
            "detail1": event.detail1,
            "data": str(event.any_data) if event.any_data is not None else "",
            "role": source.getRole() if source else None,
            "name": source.name if source else "",
            "source": source,
        })
    except Exception as error:  # an object may be gone before it is read
        print("event not readable: %r" % error, flush=True)


def pump(condition, timeout=TIMEOUT):
    """Runs the event loop until condition() holds or the time is up."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        if not context.iteration(False):
            time.sleep(0.01)
    return condition()


def descendants(accessible):
    for child in accessible:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def start_host(executable):
    host = subprocess.Popen([executable], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            text=True, bufsize=1)
    lines = queue.Queue()

    def read():
        for line in host.stdout:
            print("host: " + line.rstrip(), flush=True)
            lines.put(line.rstrip())
    threading.Thread(target=read, daemon=True).start()
    return host, lines


def wait_line(lines, expected):
    seen = []

    def arrived():
        while not lines.empty():
            line = lines.get()
            seen.append(line)
            if line == expected:
                return True
        return False
    return pump(arrived), seen


def find_application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def focused_edit(app):
    for accessible in descendants(app):
        if accessible.name == "Host input":
            return accessible.getState().contains(pyatspi.STATE_FOCUSED)
    return False


def announcement(text):
    return any(event["type"].startswith("object:announcement") and event["data"] == text
               for event in events)


def alert_for(title):
    for event in events:
        if (event["type"] == "object:state-changed:showing" and event["detail1"] == 1
                and event["role"] == pyatspi.ROLE_ALERT and event["name"] == title):
            return event["source"]
        if event["type"].startswith("object:announcement") and title in event["data"]:
            return event["source"]
    return None


def check_case(host, lines, app, case):
    command, title, message, launch, remind = case
    del events[:]
    host.stdin.write(command + "\n")
    alert = pump(lambda: alert_for(title))
    if not alert:
        showing = [(e["type"], e["role"] and e["role"].value_nick, e["name"]) for e in events]
        fail("%s: no alert named %r became showing; events: %r" % (command, title, showing))
        return
    print("%s: %s %r became showing" % (command, alert.getRoleName(), alert.name), flush=True)
    if ANNOUNCES and not pump(lambda: announcement(title + ", " + message)):
        fail("%s: no announcement %r" % (command, title + ", " + message))
    if alert.getRole() == pyatspi.ROLE_ALERT and alert.description != message:
        fail("%s: the alert's description is %r, not %r" % (command, alert.description, message))

    inside = list(descendants(alert))
    texts = [a.name for a in inside if a.getRole() == pyatspi.ROLE_LABEL]
    for text in (title, message):
        if text not in texts:
            fail("%s: no label reads %r; labels: %r" % (command, text, texts))
    buttons = {a.name: a for a in inside if a.getRole() == pyatspi.ROLE_PUSH_BUTTON}
    if "" in buttons:
        fail("%s: a button has no name" % command)
    for caption in (launch, remind):
        if caption not in buttons:
            fail("%s: no button named %r; buttons: %r" % (command, caption, list(buttons)))

    windows = [w.name for w in app]
    if "Frame" in windows or title not in windows:
        fail("%s: the windows read %r" % (command, windows))

    if not focused_edit(app):
        fail("%s: the host's line edit lost the focus to the popup" % command)

    if launch in buttons:
        action = buttons[launch].queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Press" not in names:
            fail("%s: the launch button has no Press action: %r" % (command, names))
        else:
            action.doAction(names.index("Press"))
            arrived, seen = wait_line(lines, "Launch " + title)
            if not arrived:
                fail("%s: Press did not run Launch; the host said %r" % (command, seen))
            focus_lines = [line for line in seen if line.startswith("focus ")]
            if focus_lines:
                fail("%s: the focus moved: %r" % (command, focus_lines))


def main():
    pyatspi.Registry.registerEventListener(
        on_event, "object:state-changed:showing", "object:announcement", "window:create")
    host, lines = start_host(sys.argv[1])
    try:
        ready, seen = wait_line(lines, "ready")
        if not ready:
            fail("the host did not start: %r" % seen)
            return 1
        app = pump(lambda: find_application(host.pid))
        if not app:
            fail("the host never appeared on the accessibility desktop")
            return 1
        focused, seen = wait_line(lines, "focus hostEdit")
        if not focused or not pump(lambda: focused_edit(app)):
            fail("the host's line edit did not get the focus to begin with: %r" % seen)
        for case in CASES:
            check_case(host, lines, app, case)
    finally:
        if host.poll() is None:
            host.stdin.write("quit\n")
            host.stdin.flush()
            try:
                host.wait(5)
            except subprocess.TimeoutExpired:
                host.kill()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
