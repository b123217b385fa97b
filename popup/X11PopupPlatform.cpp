// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "X11PopupPlatform.h"

#include "X11DockStruts.h"
#include "X11Requests.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#if QT_VERSION_MAJOR == 5
#include <QX11Info>
#endif

#include <algorithm>
#include <xcb/xfixes.h>
// After every Qt header: Xlib defines macros such as None and Bool.
#include <X11/Xlib.h>

namespace Tarkel::Nuvalet {

namespace {

using namespace X11Requests;

// A compositing manager announces itself by owning the selection _NET_WM_CM_S<screen>.
bool HasCompositingManager(xcb_connection_t* connection, xcb_atom_t selection)
{
    const auto owner = Adopt(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace

X11PopupPlatform::X11PopupPlatform(QObject* parent)
    : PopupPlatform(parent)
{
    // Qt's own connection: xcb is thread-safe and a reply never takes an event from Qt.
    Display* display = nullptr;
#if QT_VERSION_MAJOR == 5
    connection = QX11Info::connection();
    display = QX11Info::display();
    screenNumber = QX11Info::appScreen();
#else
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        connection = x11->connection();
        display = x11->display();
    }
    // Qt opens its connection through Xlib, whose default screen is Qt's primary X screen.
    if (display)
        screenNumber = XDefaultScreen(display);
#endif
    if (!connection || !display) {
        connection = nullptr;
        return;
    }
    displayName = XDisplayString(display);
    root = RootOf(connection, screenNumber);

    // One round trip for the names, one for what they stand for now; none afterwards.
    const auto selectionCookie = InternAtom(
        connection, QByteArrayLiteral("_NET_WM_CM_S") + QByteArray::number(screenNumber));
    const auto supportedCookie = InternAtom(connection, QByteArrayLiteral("_NET_SUPPORTED"));
    const auto workAreaCookie = InternAtom(connection, QByteArrayLiteral("_NET_WORKAREA"));
    const auto typeCookie = InternAtom(connection, QByteArrayLiteral("_NET_WM_WINDOW_TYPE"));
    const auto notificationCookie
        = InternAtom(connection, QByteArrayLiteral("_NET_WM_WINDOW_TYPE_NOTIFICATION"));
    compositingSelection = AtomOf(connection, selectionCookie);
    supportedAtom = AtomOf(connection, supportedCookie);
    workAreaAtom = AtomOf(connection, workAreaCookie);
    windowTypeAtom = AtomOf(connection, typeCookie);
    notificationTypeAtom = AtomOf(connection, notificationCookie);

    // Qt asks XFixes to report every change of owner of this selection to its connection;
    // without XFixes, the server is asked at every show instead.
    if (const xcb_query_extension_reply_t* xfixes
        = xcb_get_extension_data(connection, &xcb_xfixes_id);
        xfixes && xfixes->present)
        xfixesEvents = xfixes->first_event;
    compositing = HasCompositingManager(connection, compositingSelection);
    ReadWorkAreaSupport();
    qApp->installNativeEventFilter(this);
}

// The native event filter takes itself off the event dispatcher.
X11PopupPlatform::~X11PopupPlatform() = default;

void X11PopupPlatform::PrepareWindow(QWidget* window)
{
    if (!connection || notificationTypeAtom == XCB_ATOM_NONE)
        return;
    // Qt types a tool tip window as a tool tip when it creates it, and compositors apply
    // their tool-tip rules to it. Written after Qt, which writes it again only when the
    // window's flags change; a popup's never do.
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, windowTypeAtom, XCB_ATOM_ATOM, 32, 1,
        &notificationTypeAtom);
}

bool X11PopupPlatform::BlendsTranslucentWindows() const
{
    // A question that cannot be asked counts as "no manager": an opaque popup is readable on
    // every desktop, a translucent one only on those that composite.
    if (!connection)
        return false;
    if (!xfixesEvents)
        return HasCompositingManager(connection, compositingSelection);
    return compositing;
}

ScreenAreas X11PopupPlatform::Areas() const
{
    const ScreenAreas areas = PopupPlatform::Areas();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!struts || !screen || areas.full.isEmpty())
        return areas;
    // Struts are in X pixels; Qt keeps a screen's position in them and scales its size.
    const qreal ratio = screen->devicePixelRatio();
    const QRect native(areas.full.topLeft(), areas.full.size() * ratio);
    const QRect available = struts->Available(native);
    const QPoint offset = (available.topLeft() - native.topLeft()) / ratio;
    return { QRect(areas.full.topLeft() + offset, available.size() / ratio), areas.full };
}

void X11PopupPlatform::ReadWorkAreaSupport()
{
    const auto supported = Adopt(xcb_get_property_reply(connection,
        xcb_get_property(connection, 0, root, supportedAtom, XCB_ATOM_ATOM, 0, 4096), nullptr));
    // Without a window manager, whoever sets _NET_WORKAREA decides, as Qt reads it.
    const auto [atoms, end] = AtomsOf(supported.get());
    const bool listsWorkArea = atoms == end || std::find(atoms, end, workAreaAtom) != end;
    if (listsWorkArea == !struts)
        return;
    if (listsWorkArea) {
        struts.reset();
    } else {
        struts = std::make_unique<X11DockStruts>(displayName, screenNumber);
        connect(struts.get(), &X11DockStruts::Changed, this, &PopupPlatform::AreasChanged);
    }
    Q_EMIT AreasChanged();
}

#if QT_VERSION_MAJOR == 5
bool X11PopupPlatform::nativeEventFilter(const QByteArray& eventType, void* message, long*)
#else
bool X11PopupPlatform::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
#endif
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & 0x7f;
    if (xfixesEvents && type == xfixesEvents + XCB_XFIXES_SELECTION_NOTIFY) {
        const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
        const bool owned = notify->owner != XCB_WINDOW_NONE;
        if (notify->selection == compositingSelection && owned != compositing) {
            compositing = owned;
            // Popups change their windows once Qt has finished with this event.
            QMetaObject::invokeMethod(
                this, [this] { Q_EMIT CompositingChanged(); }, Qt::QueuedConnection);
        }
    } else if (type == XCB_PROPERTY_NOTIFY) {
        // Qt watches the root window's properties: a window manager that starts or stops
        // rewrites the list of what it supports.
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window == root && notify->atom == supportedAtom)
            QMetaObject::invokeMethod(
                this, [this] { ReadWorkAreaSupport(); }, Qt::QueuedConnection);
    }
    return false;
}

} // namespace Tarkel::Nuvalet
