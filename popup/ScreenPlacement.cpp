// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>

namespace Tarkel::Nuvalet {

ScreenAreas ScreenAreas::OfPrimaryScreen()
{
    // Without a screen (a platform that has none yet) both areas are empty, which places
    // the popup around the origin instead of dereferencing null.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return { screen->availableGeometry(), screen->geometry() };
}

TaskbarEdge DetectTaskbarEdge(const ScreenAreas& areas)
{
    const QRect& a = areas.available;
    const QRect& s = areas.full;
    // Only heights decide first: a side reservation is not seen while a horizontal one exists.
    if (a.height() < s.height())
        return a.y() > s.y() ? TaskbarEdge::Top : TaskbarEdge::Bottom;
    return a.x() > s.x() ? TaskbarEdge::Left : TaskbarEdge::Right;
}

QPoint CornerPosition(const ScreenAreas& areas, const QSize& size)
{
    // right() and bottom() are the last column and row inside A: 11 free columns stay on the
    // right and 11 free rows below, against 10 on the left and above.
    const QRect& a = areas.available;
    const int w = size.width();
    const int h = size.height();
    switch (DetectTaskbarEdge(areas)) {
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

QRect FullRectangle(const ScreenAreas& areas, const QSize& size)
{
    return { CornerPosition(areas, size), size };
}

QRect CollapsedRectangle(const QRect& full, TaskbarEdge edge)
{
    QRect collapsed = full;
    switch (edge) {
    case TaskbarEdge::Top:
        collapsed.setHeight(0);
        break;
    case TaskbarEdge::Bottom:
        collapsed.setHeight(0);
        collapsed.moveTo(full.bottomLeft());
        break;
    case TaskbarEdge::Left:
        collapsed.setWidth(0);
        break;
    case TaskbarEdge::Right:
        collapsed.setWidth(0);
        collapsed.moveTo(full.topRight());
        break;
    }
    return collapsed;
}

} // namespace Tarkel::Nuvalet
