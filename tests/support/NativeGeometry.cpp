// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "NativeGeometry.h"

#include "config-nuvalet.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <memory>
#ifdef Q_OS_WIN
#include <windows.h>
#endif
#if NUVALET_WITH_X11
#include <xcb/xcb.h>
#endif

namespace NativeGeometry {

namespace {

#if NUVALET_WITH_X11
// Of() picks the source by platform: Win32, the X server when Qt runs on xcb, or else Qt itself.
// X11Geometry() combines two replies, one for the size and one for the position, and Adopt() frees
// each, as xcb hands replies over as malloc'ed memory. A failed query gives a null rectangle.
template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> Adopt(Reply* reply)
{
    return { reply, &std::free };
}

QRect X11Geometry(xcb_window_t window)
{
    // A connection of its own, asked after Qt's requests have all been handled.
    QGuiApplication::sync();
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto geometry
        = Adopt(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    // A window's own x and y are relative to its parent, which may be a window manager's frame, so
    // its corner (0, 0) is translated to the root window instead.
    const auto origin = Adopt(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
    QRect rect;
    if (geometry && origin)
        rect = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    xcb_disconnect(connection);
    return rect;
}
#endif

} // namespace

QRect Of(QWidget* window)
{
#ifdef Q_OS_WIN
    RECT rect;
    if (!GetWindowRect(reinterpret_cast<HWND>(window->winId()), &rect))
        return {};
    // RECT's right and bottom lie one past the window, QRect's corner inside it: left 100 and
    // right 400 become columns 100 to 399, a width of 300.
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
#else
#if NUVALET_WITH_X11
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return X11Geometry(static_cast<xcb_window_t>(window->winId()));
#endif
    return window->geometry();
#endif
}

} // namespace NativeGeometry
