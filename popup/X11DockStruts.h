// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_X11DOCKSTRUTS_H
#define NUVALET_X11DOCKSTRUTS_H

#include <QObject>
#include <QRect>
#include <QSet>
#include <QVector>

#include <xcb/xcb.h>

class QSocketNotifier;

namespace Tarkel::Nuvalet {

/**
 * What the docks of an X screen reserve with _NET_WM_STRUT_PARTIAL (or _NET_WM_STRUT),
 * for window managers that publish no work area of their own. Read when windows appear,
 * go or change their struts, and kept until then.
 *
 * It watches on an X connection of its own: it needs to hear of every top-level window
 * that is mapped, which Qt does not ask for on its connection and handles as its own
 * desktop's events where it gets them.
 */
class X11DockStruts : public QObject
{
    Q_OBJECT

public:
    /** Watches screen @p screenNumber of the X display @p displayName. */
    X11DockStruts(const QByteArray& displayName, int screenNumber);
    ~X11DockStruts() override;

    /** @p screen, in X pixels of the root window, less what the docks reserve on it. */
    QRect Available(const QRect& screen) const;

Q_SIGNALS:
    /** Available() may answer differently now. */
    void Changed();

private:
    /** One strip a dock keeps for itself, along one edge of the root window. */
    struct Reservation
    {
        Qt::Edge edge;
        QRect area;

        friend bool operator==(const Reservation& a, const Reservation& b)
        {
            return a.edge == b.edge && a.area == b.area;
        }
    };

    /** The replies asked for about one window that may be a dock or hold one. */
    struct Probe
    {
        xcb_window_t window;
        /** Its ancestor among the root's children: a window manager's frame, or itself. */
        xcb_window_t topLevel;
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_property_cookie_t partial;
        xcb_get_property_cookie_t full;
        xcb_get_property_cookie_t type;
        xcb_get_property_cookie_t state;
        xcb_query_tree_cookie_t tree;
    };

    void Scan();
    Probe Ask(xcb_window_t window, xcb_window_t topLevel);
    /**
     * Adds what @p probe's window reserves; for a window that is no client but may hold one,
     * its children, asked for.
     */
    QVector<Probe> Read(const Probe& probe, const QSize& rootSize);
    void ReadEvents();
    void ScheduleScan();

    xcb_connection_t* connection;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t strutPartialAtom = XCB_ATOM_NONE;
    xcb_atom_t strutAtom = XCB_ATOM_NONE;
    xcb_atom_t typeAtom = XCB_ATOM_NONE;
    xcb_atom_t dockTypeAtom = XCB_ATOM_NONE;
    xcb_atom_t stateAtom = XCB_ATOM_NONE;
    QSocketNotifier* notifier = nullptr;
    bool scanPending = false;
    // Docks, whose struts and unmapping are reported to this connection, and the frames
    // around them, whose unmapping the root reports.
    QSet<xcb_window_t> watched;
    QVector<Reservation> reservations;
};

} // namespace Tarkel::Nuvalet

#endif // NUVALET_X11DOCKSTRUTS_H
