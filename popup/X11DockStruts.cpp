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

// Works on a connection of its own. X keeps event masks per client, so those selected here leave
// Qt's alone.
X11DockStruts::X11DockStruts(const QByteArray& displayName, int screenNumber)
    : connection(xcb_connect(displayName.constData(), nullptr))
{
    // xcb_connect() returns a connection object even on failure, so the error has to be asked for.
    // Returning here leaves no reservations, and Available() hands back the whole screen.
    if (xcb_connection_has_error(connection))
        return;
    root = RootOf(connection, screenNumber);
    const auto strutPartialCookie
        = InternAtom(connection, QByteArrayLiteral("_NET_WM_STRUT_PARTIAL"));
    const auto strutCookie = InternAtom(connection, QByteArrayLiteral("_NET_WM_STRUT"));
    const auto typeCookie = InternAtom(connection, QByteArrayLiteral("_NET_WM_WINDOW_TYPE"));
    const auto dockCookie = InternAtom(connection, QByteArrayLiteral("_NET_WM_WINDOW_TYPE_DOCK"));
    strutPartialAtom = AtomOf(connection, strutPartialCookie);
    strutAtom = AtomOf(connection, strutCookie);
    typeAtom = AtomOf(connection, typeCookie);
    dockTypeAtom = AtomOf(connection, dockCookie);
    // Windows that appear or go below the root, and the root's own size.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Selected before the first scan, so that a window mapped while it runs still raises an event
    // and leads to another.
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

// Rebuilds the list from nothing and emits Changed() only when it differs from the one before.
void X11DockStruts::Scan()
{
    // Cleared first, so that events read during this scan, also by ReadEvents() below, can queue
    // the next one.
    scanPending = false;
    const QVector<Reservation> before = std::exchange(reservations, {});
    const auto treeCookie = xcb_query_tree(connection, root);
    const auto geometry
        = Adopt(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, root), nullptr));
    const auto tree = Adopt(xcb_query_tree_reply(connection, treeCookie, nullptr));
    // Without the root's data the list stays empty, which makes the whole screen available.
    if (!geometry || !tree) {
        if (reservations != before)
            Q_EMIT Changed();
        return;
    }
    const QSize rootSize(geometry->width, geometry->height);

    // Three round trips, all requests of one level sent before the first reply is read:
    // the root's children, what they carry and their children, what those carry.
    QVector<Probe> topLevels;
    QVector<xcb_query_tree_cookie_t> subtrees;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        topLevels.append(Ask(children[i]));
        subtrees.append(xcb_query_tree(connection, children[i]));
    }
    QVector<Probe> clients;
    for (int i = 0; i < topLevels.size(); ++i) {
        const Probe& topLevel = topLevels.at(i);
        const auto subtree = Adopt(xcb_query_tree_reply(connection, subtrees.at(i), nullptr));
        // Called before the subtree is tested, because the replies to the probe have to be
        // collected in any case.
        const bool viewable = ReadStruts(topLevel, rootSize);
        if (!viewable || !subtree)
            continue;
        // A framed client sits one level below the root's children, an unframed one is such a
        // child itself. Deeper windows are not asked.
        const xcb_window_t* framed = xcb_query_tree_children(subtree.get());
        for (int j = 0; j < xcb_query_tree_children_length(subtree.get()); ++j)
            clients.append(Ask(framed[j]));
    }
    for (const Probe& client : std::as_const(clients))
        ReadStruts(client, rootSize);
    // The event masks selected by ReadStruts() have no reply to wait for; unflushed, they could
    // stay in the buffer and a dock's changes go unnoticed.
    xcb_flush(connection);
    // Reading the replies may have queued events that the socket no longer announces.
    ReadEvents();
    if (reservations != before)
        Q_EMIT Changed();
}

// Sends four requests without waiting. Each probe goes to ReadStruts() once, which takes all its
// replies.
X11DockStruts::Probe X11DockStruts::Ask(xcb_window_t window)
{
    return { window, xcb_get_window_attributes(connection, window),
        CardinalsOf(connection, window, strutPartialAtom),
        CardinalsOf(connection, window, strutAtom),
        xcb_get_property(connection, 0, window, typeAtom, XCB_ATOM_ATOM, 0, 32) };
}

// Tells whether the window is managed and viewable, not whether it has struts: Scan() descends
// into its children on that. All four replies are taken before the first return, so that none
// stays queued on the connection.
bool X11DockStruts::ReadStruts(const Probe& probe, const QSize& rootSize)
{
    const auto attributes
        = Adopt(xcb_get_window_attributes_reply(connection, probe.attributes, nullptr));
    const auto partial = Adopt(xcb_get_property_reply(connection, probe.partial, nullptr));
    const auto full = Adopt(xcb_get_property_reply(connection, probe.full, nullptr));
    const auto type = Adopt(xcb_get_property_reply(connection, probe.type, nullptr));
    // Struts count for the windows a window manager manages while they are on the screen;
    // override-redirect windows (the popups among them) are not managed.
    if (!attributes || attributes->override_redirect
        || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return false;

    const auto values = [](const xcb_get_property_reply_t* reply, int count) {
        const bool complete = reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32
            && xcb_get_property_value_length(reply) == count * 4;
        // Points into the reply, so it is valid only while the caller holds that.
        return complete ? static_cast<const uint32_t*>(xcb_get_property_value(reply)) : nullptr;
    };
    const int width = rootSize.width();
    const int height = rootSize.height();
    // _NET_WM_STRUT_PARTIAL: left, right, top, bottom, then the first and last row or column
    // of each; _NET_WM_STRUT reserves whole edges.
    uint32_t strut[12] = { 0, 0, 0, 0, 0, uint32_t(height - 1), 0, uint32_t(height - 1), 0,
        uint32_t(width - 1), 0, uint32_t(width - 1) };
    // The partial form wins. With the short one, only the four widths are overwritten and the
    // ranges keep their whole-edge defaults; with neither, the widths stay 0 and nothing is
    // reserved.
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
    // A dock may set its struts once it is mapped, change them, or go.
    if (given || dock) {
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // The root's mask reports only its direct children, so a client inside a frame needs a
        // mask of its own.
        xcb_change_window_attributes(connection, probe.window, XCB_CW_EVENT_MASK, &mask);
        watched.insert(probe.window);
    }
    if (value(0) > 0)
        reservations.append(
            { Qt::LeftEdge, QRect(QPoint(0, value(4)), QPoint(value(0) - 1, value(5))) });
    // Measured from the root's far edge: 40 columns on a root 1920 wide cover 1880 to 1919.
    if (value(1) > 0)
        reservations.append({ Qt::RightEdge,
            QRect(QPoint(width - value(1), value(6)), QPoint(width - 1, value(7))) });
    if (value(2) > 0)
        reservations.append(
            { Qt::TopEdge, QRect(QPoint(value(8), 0), QPoint(value(9), value(2) - 1)) });
    if (value(3) > 0)
        reservations.append({ Qt::BottomEdge,
            QRect(QPoint(value(10), height - value(3)), QPoint(value(11), height - 1)) });
    return true;
}

void X11DockStruts::ReadEvents()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        // The top bit only marks events sent by another client; masked out, they count like the
        // server's own.
        switch (event->response_type & 0x7f) {
        case XCB_MAP_NOTIFY: {
            // A window manager's frame or a client it leaves unframed; not a popup.
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (!map->override_redirect)
                ScheduleScan();
            break;
        }
        case XCB_UNMAP_NOTIFY:
            if (watched.contains(reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window))
                ScheduleScan();
            break;
        case XCB_DESTROY_NOTIFY:
            // A destroyed window may be reported through the root's mask and its own; remove()
            // succeeds only the first time.
            if (watched.remove(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window))
                ScheduleScan();
            break;
        case XCB_CONFIGURE_NOTIFY:
            // The root's substructure mask also reports each child that moves or is resized; only
            // the root's own size matters here.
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
        // Errors of requests sent unchecked, such as a mask for a window already gone, arrive as
        // type 0 and are dropped here.
        default:
            break;
        }
        std::free(event);
    }
    // The socket of a broken connection can stay readable, and the notifier would then fire
    // without end.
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
