// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "X11PopupPlatform.h"

#include <QByteArray>
#include <QGuiApplication>
#if QT_VERSION_MAJOR == 5
#include <QX11Info>
#endif

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
#if QT_VERSION_MAJOR > 5
// After every Qt header: Xlib defines macros such as None and Bool.
#include <X11/Xlib.h>
#endif

namespace Tarkel::Nuvalet {

namespace {

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

// A compositing manager announces itself by owning the selection _NET_WM_CM_S<screen>.
// Qt's own connection is used: xcb is thread-safe and a reply never takes an event from Qt.
bool HasCompositingManager(xcb_connection_t* connection, int screen)
{
    const QByteArray name = QByteArrayLiteral("_NET_WM_CM_S") + QByteArray::number(screen);
    // Only if it exists: a server where no manager ever ran need not learn the name.
    const ReplyPointer<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection,
            xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.constData()),
            nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const ReplyPointer<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace

X11PopupPlatform::X11PopupPlatform(QObject* parent)
    : PopupPlatform(parent)
{ }

X11PopupPlatform::~X11PopupPlatform() = default;

bool X11PopupPlatform::BlendsTranslucentWindows() const
{
    // A question that cannot be asked counts as "no manager": an opaque popup is readable on
    // every desktop, a translucent one only on those that composite.
#if QT_VERSION_MAJOR == 5
    xcb_connection_t* connection = QX11Info::connection();
    return connection && HasCompositingManager(connection, QX11Info::appScreen());
#else
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Qt opens its connection through Xlib, whose default screen is Qt's primary X screen.
    if (!x11 || !x11->connection() || !x11->display())
        return false;
    return HasCompositingManager(x11->connection(), XDefaultScreen(x11->display()));
#endif
}

} // namespace Tarkel::Nuvalet
