// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ScreenPlacement.h"

#include <algorithm>
#include <utility>

namespace Tarkel::Nuvalet {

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

QRect ShowableFrame(const QRect& frame, const QRect& full, int extent)
{
    if (frame.width() >= extent && frame.height() >= extent)
        return frame;
    QRect shown(frame.topLeft(), frame.size().expandedTo(QSize(extent, extent)));
    // A collapsed rectangle lies on the full one's last row or column when the taskbar is at
    // the bottom or right: grown, it moves back in.
    shown.moveBottom(std::min(shown.bottom(), full.bottom()));
    shown.moveRight(std::min(shown.right(), full.right()));
    return shown;
}

namespace {

bool StacksDownwards(const ScreenAreas& areas)
{
    return DetectTaskbarEdge(areas) == TaskbarEdge::Top;
}

} // namespace

QRect StackedRectangle(const ScreenAreas& areas, const QSize& size, int offset)
{
    return FullRectangle(areas, size).translated(0, StacksDownwards(areas) ? offset : -offset);
}

bool IsFreePlace(const ScreenAreas& areas, const QRect& place, const QVector<QRect>& taken)
{
    const QRect& a = areas.available;
    const bool farEdgeClear = StacksDownwards(areas) ? place.bottom() <= a.bottom() - PopupMargin
                                                     : place.top() >= a.top() + PopupMargin;
    // Rectangles that touch a neighbour grown by the margin leave fewer free pixels between.
    return farEdgeClear && std::none_of(taken.cbegin(), taken.cend(), [&](const QRect& other) {
        return place.intersects(
            other.adjusted(-PopupMargin, -PopupMargin, PopupMargin, PopupMargin));
    });
}

int StackOffset(const ScreenAreas& areas, const QSize& size, const QVector<QRect>& taken)
{
    // A free stretch of the column starts at the corner or right past another popup's margin.
    const QRect corner = FullRectangle(areas, size);
    const bool downwards = StacksDownwards(areas);
    QVector<int> offsets { 0 };
    for (const QRect& other : taken) {
        offsets.append(downwards ? other.bottom() + PopupMargin + 1 - corner.top()
                                 : corner.bottom() + PopupMargin + 1 - other.top());
    }
    std::sort(offsets.begin(), offsets.end());
    for (const int offset : std::as_const(offsets)) {
        if (offset >= 0 && IsFreePlace(areas, StackedRectangle(areas, size, offset), taken))
            return offset;
    }
    return 0;
}

QVector<RestoredPlace> RestoreStack(const ScreenAreas& areas, const QVector<StackedPopup>& popups)
{
    struct Kept
    {
        QRect place;
        bool changed;
    };
    QVector<Kept> kept;
    QVector<RestoredPlace> restored;
    for (const StackedPopup& popup : popups) {
        const QRect wanted = StackedRectangle(areas, popup.size, popup.offset);
        const bool changed = wanted != popup.place;
        QVector<QRect> clear;
        for (const Kept& other : std::as_const(kept)) {
            if (changed || other.changed)
                clear.append(other.place);
        }
        const bool keeps = IsFreePlace(areas, wanted, clear) || (!changed && clear.isEmpty());
        if (keeps)
            kept.append({ wanted, changed });
        restored.append({ popup.offset, wanted, keeps });
    }
    QVector<QRect> taken;
    for (const Kept& other : std::as_const(kept))
        taken.append(other.place);
    for (int i = 0; i < popups.size(); ++i) {
        RestoredPlace& place = restored[i];
        if (place.kept)
            continue;
        const QSize size = popups.at(i).size;
        place.offset = StackOffset(areas, size, taken);
        place.place = StackedRectangle(areas, size, place.offset);
        taken.append(place.place);
    }
    return restored;
}

ScreenAreas BottomCornerAreas(const QRect& area)
{
    return { area, area.adjusted(0, 0, 0, 1) };
}

QMargins CornerMargins(const ScreenAreas& areas, const QRect& place)
{
    const QRect& a = areas.available;
    return { 0, 0, a.right() - place.right() - 1, a.bottom() - place.bottom() - 1 };
}

} // namespace Tarkel::Nuvalet
