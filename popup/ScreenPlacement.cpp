// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ScreenPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace Tarkel::Nuvalet {

namespace {

struct ScreenAreas
{
    QRect available;
    QRect full;
};

// Without a screen (a platform that has none yet) both areas are empty, which places
// the popup around the origin instead of dereferencing null.
ScreenAreas PrimaryScreenAreas()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return { screen->availableGeometry(), screen->geometry() };
}

TaskbarEdge EdgeOf(const ScreenAreas& areas)
{
    const QRect& a = areas.available;
    const QRect& s = areas.full;
    // Only heights decide first: a side reservation is not seen while a horizontal one exists.
    if (a.height() < s.height())
        return a.y() > s.y() ? TaskbarEdge::Top : TaskbarEdge::Bottom;
    return a.x() > s.x() ? TaskbarEdge::Left : TaskbarEdge::Right;
}

} // namespace

TaskbarEdge DetectTaskbarEdge()
{
    return EdgeOf(PrimaryScreenAreas());
}

QPoint CornerPosition(const QSize& size)
{
    const ScreenAreas areas = PrimaryScreenAreas();
    const QRect& a = areas.available;
    const int w = size.width();
    const int h = size.height();
    switch (EdgeOf(areas)) {
    case TaskbarEdge::Top:
        return { a.right() - PopupMargin - w, a.top() + PopupMargin };
    case TaskbarEdge::Left:
        return { a.left() + PopupMargin, a.bottom() - PopupMargin - h };
    case TaskbarEdge::Bottom:
    case TaskbarEdge::Right:
        break;
    }
    return { a.right() - PopupMargin - w, a.bottom() - PopupMargin - h };
}

} // namespace Tarkel::Nuvalet
