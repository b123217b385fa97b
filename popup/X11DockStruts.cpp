// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "X11DockStruts.h"

#include "X11Requests.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace Tarkel::Nuvalet {

namespace {

using namespace X11Requests;

// Only sends the request; ReadStruts() collects the reply through the cookie.
xcb_get_property_cookie_t CardinalsOf(
    xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    // The length counts 32-bit units: 12 is room for a whole partial strut, and the four values of
    // _NET_WM_STRUT fit as well.
    return xcb_get_property(connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 12);
}

} // namespace

X11DockStruts::X11DockStruts(const QByteArray& displayName, int screenNumber)
    : connection(xcb_connect(displayName.constData(), nullptr))
{
    if (xcb_connection_has_error(connection))
        return;
    root = RootOf(connection, screenNumber);
    const auto strutPartialCookie
        = InternAtom(connection, QByteArrayLiteral("_NET_WM_STRUT_PARTIAL"));
    const auto strutCookie = InternAtom(connection, QByteArrayLiteral("_NET_WM_STRUT"));
    const auto typeCookie = InternAtom(connection, QByteArrayLiteral("_NET_WM_WINDOW_TYPE"));
    const auto dockCookie = InternAtom(connection, QByteArrayLiteral("_NET_WM_WINDOW_TYPE_DOCK"));
    const auto stateCookie = InternAtom(connection, QByteArrayLiteral("WM_STATE"));
    strutPartialAtom = AtomOf(connection, strutPartialCookie);
    strutAtom = AtomOf(connection, strutCookie);
    typeAtom = AtomOf(connection, typeCookie);
    dockTypeAtom = AtomOf(connection, dockCookie);
    stateAtom = AtomOf(connection, stateCookie);
    // Windows that appear or go below the root, and the root's own size.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    notifier
        = new QSocketNotifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &X11DockStruts::ReadEvents);
    Scan();
}

X11DockStruts::~X11DockStruts()
{
    // The notifier must go before xcb_disconnect() closes the descriptor it watches; left to the
    // QObject parent, it would go after.
    delete notifier;
    xcb_disconnect(connection);
}

// Shrinks the screen edge by edge. Docks on one edge do not add up, the deepest wins: on rows 0 to
// 1079, bottom reservations of 30 and 40 rows leave 1039 as the last row.
QRect X11DockStruts::Available(const QRect& screen) const
{
    QRect available = screen;
    for (const Reservation& reservation : reservations) {
        // Reservations are in root coordinates and may lie on another monitor; @p screen must use
        // the same coordinates.
        if (!reservation.area.intersects(screen))
            continue;
        switch (reservation.edge) {
        case Qt::LeftEdge:
            available.setLeft(std::max(available.left(), reservation.area.right() + 1));
            break;
        case Qt::RightEdge:
            available.setRight(std::min(available.right(), reservation.area.left() - 1));
            break;
        case Qt::TopEdge:
            available.setTop(std::max(available.top(), reservation.area.bottom() + 1));
            break;
        case Qt::BottomEdge:
            available.setBottom(std::min(available.bottom(), reservation.area.top() - 1));
            break;
        }
    }
    // Docks that leave nothing would put the popup nowhere: then they are not believed.
    return available.isValid() ? available : screen;
}

void X11DockStruts::Scan()
{
    scanPending = false;
    const QVector<Reservation> before = std::exchange(reservations, {});
    const auto treeCookie = xcb_query_tree(connection, root);
    const auto geometry
        = Adopt(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, root), nullptr));
    const auto tree = Adopt(xcb_query_tree_reply(connection, treeCookie, nullptr));
    if (!geometry || !tree) {
        if (reservations != before)
            Q_EMIT Changed();
        return;
    }
    const QSize rootSize(geometry->width, geometry->height);

    // A round trip a level of the tree: every request about a level is sent before the
    // first reply is read.
    QVector<Probe> level;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        level.append(Ask(children[i], children[i]));
    while (!level.isEmpty()) {
        QVector<Probe> below;
        for (const Probe& probe : std::as_const(level))
            below += Read(probe, rootSize);
        level = std::move(below);
    }
    xcb_flush(connection);
    // Reading the replies may have queued events that the socket no longer announces.
    ReadEvents();
    if (reservations != before)
        Q_EMIT Changed();
}

X11DockStruts::Probe X11DockStruts::Ask(xcb_window_t window, xcb_window_t topLevel)
{
    return { window, topLevel, xcb_get_window_attributes(connection, window),
        CardinalsOf(connection, window, strutPartialAtom),
        CardinalsOf(connection, window, strutAtom),
        xcb_get_property(connection, 0, window, typeAtom, XCB_ATOM_ATOM, 0, 32),
        xcb_get_property(connection, 0, window, stateAtom, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
        xcb_query_tree(connection, window) };
}

QVector<X11DockStruts::Probe> X11DockStruts::Read(const Probe& probe, const QSize& rootSize)
{
    const auto attributes
        = Adopt(xcb_get_window_attributes_reply(connection, probe.attributes, nullptr));
    const auto partial = Adopt(xcb_get_property_reply(connection, probe.partial, nullptr));
    const auto full = Adopt(xcb_get_property_reply(connection, probe.full, nullptr));
    const auto type = Adopt(xcb_get_property_reply(connection, probe.type, nullptr));
    const auto state = Adopt(xcb_get_property_reply(connection, probe.state, nullptr));
    const auto tree = Adopt(xcb_query_tree_reply(connection, probe.tree, nullptr));
    // Nothing below a window that is not on the screen is on it either.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return {};

    const auto values = [](const xcb_get_property_reply_t* reply, int count) {
        const bool complete = reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32
            && xcb_get_property_value_length(reply) == count * 4;
        return complete ? static_cast<const uint32_t*>(xcb_get_property_value(reply)) : nullptr;
    };
    const int width = rootSize.width();
    const int height = rootSize.height();
    // _NET_WM_STRUT_PARTIAL: left, right, top, bottom, then the first and last row or column
    // of each; _NET_WM_STRUT reserves whole edges.
    uint32_t strut[12] = { 0, 0, 0, 0, 0, uint32_t(height - 1), 0, uint32_t(height - 1), 0,
        uint32_t(width - 1), 0, uint32_t(width - 1) };
    const uint32_t* given = values(partial.get(), 12);
    if (given)
        std::copy(given, given + 12, strut);
    else if ((given = values(full.get(), 4)))
        std::copy(given, given + 4, strut);
    const auto value = [&strut](int i) {
        return static_cast<int>(strut[i]);
    };

    const auto [types, typesEnd] = AtomsOf(type.get());
    const bool dock = std::find(types, typesEnd, dockTypeAtom) != typesEnd;
    const bool client = state && state->type != XCB_ATOM_NONE;
    if (!client && !given && !dock) {
        // A window manager's frame, or a window inside one: the client it holds may be a
        // dock, however deep, and also where the frame is override-redirect, as all of i3's
        // are, docks' included. Below a client, only its own windows.
        QVector<Probe> below;
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
                below.append(Ask(children[i], probe.topLevel));
        }
        return below;
    }
    // Struts count for the windows a window manager manages; override-redirect windows (the
    // popups among them) are not managed.
    if (attributes->override_redirect)
        return {};
    // A dock may set its struts once it is mapped, change them, or go, also with its frame.
    if (given || dock) {
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, probe.window, XCB_CW_EVENT_MASK, &mask);
        watched.insert(probe.window);
        watched.insert(probe.topLevel);
    }
    if (value(0) > 0)
        reservations.append(
            { Qt::LeftEdge, QRect(QPoint(0, value(4)), QPoint(value(0) - 1, value(5))) });
    if (value(1) > 0)
        reservations.append({ Qt::RightEdge,
            QRect(QPoint(width - value(1), value(6)), QPoint(width - 1, value(7))) });
    if (value(2) > 0)
        reservations.append(
            { Qt::TopEdge, QRect(QPoint(value(8), 0), QPoint(value(9), value(2) - 1)) });
    if (value(3) > 0)
        reservations.append({ Qt::BottomEdge,
            QRect(QPoint(value(10), height - value(3)), QPoint(value(11), height - 1)) });
    return {};
}

void X11DockStruts::ReadEvents()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        switch (event->response_type & 0x7f) {
        case XCB_MAP_NOTIFY:
            // A window manager's frame, override-redirect ones too, or a client it leaves
            // unframed.
            ScheduleScan();
            break;
        case XCB_UNMAP_NOTIFY:
            if (watched.contains(reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window))
                ScheduleScan();
            break;
        case XCB_DESTROY_NOTIFY:
            if (watched.remove(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window))
                ScheduleScan();
            break;
        case XCB_CONFIGURE_NOTIFY:
            if (reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == root)
                ScheduleScan();
            break;
        case XCB_PROPERTY_NOTIFY: {
            const xcb_atom_t atom
                = reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom;
            if (atom == strutPartialAtom || atom == strutAtom || atom == typeAtom)
                ScheduleScan();
            break;
        }
        default:
            break;
        }
        std::free(event);
    }
    if (xcb_connection_has_error(connection))
        notifier->setEnabled(false);
}

void X11DockStruts::ScheduleScan()
{
    // Windows come and go in bursts: one scan once the burst has been read.
    if (std::exchange(scanPending, true))
        return;
    // Runs from the event loop, and not at all if this object is destroyed first, since it is the
    // call's context.
    QMetaObject::invokeMethod(
        this, [this] { Scan(); }, Qt::QueuedConnection);
}

} // namespace Tarkel::Nuvalet
