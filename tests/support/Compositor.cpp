// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "Compositor.h"

#include <QByteArray>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

constexpr int SettleTimeout = 5000;

template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> Adopt(Reply* reply)
{
    return { reply, &std::free };
}

} // namespace

bool Compositor::Runs()
{
    // A connection of its own: the test's view of the server, whatever Qt has seen so far.
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    const QByteArray name = QByteArrayLiteral("_NET_WM_CM_S") + QByteArray::number(screen);
    const auto atom = Adopt(xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr));
    bool owned = false;
    if (atom) {
        const auto owner = Adopt(xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
        owned = owner && owner->owner != XCB_WINDOW_NONE;
    }
    xcb_disconnect(connection);
    return owned;
}

Compositor::Compositor()
{
    pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlives a crashed test
        // It reports the errors of windows destroyed under it, which is what tests do.
        if (!freopen("/dev/null", "w", stderr))
            _exit(127);
        execlp("xcompmgr", "xcompmgr", static_cast<char*>(nullptr));
        _exit(127);
    }
    running = pid > 0 && QTest::qWaitFor([] { return Runs(); }, SettleTimeout);
}

Compositor::~Compositor()
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    // The server gives the selection up as it sees the client go; a test that needs it gone
    // checks Runs() itself.
    if (!QTest::qWaitFor([] { return !Runs(); }, SettleTimeout))
        qWarning("xcompmgr's selection still has an owner");
}
