// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_SCREENPLACEMENT_H
#define NUVALET_SCREENPLACEMENT_H

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QVector>

// Where a popup goes, as pure arithmetic on the screen's areas: the caller reads the areas
// (PopupPlatform::Areas()) afresh on every call, so that a taskbar that moved between a show
// and a hide is seen at the hide, and everything else runs without a screen.

namespace Tarkel::Nuvalet {

/** Side of the screen on which the taskbar lies. */
enum class TaskbarEdge
{
    Top = 0,
    Bottom = 1,
    Left = 2,
    Right = 3
};

/** Distance between a popup and the edges of the available area. */
constexpr int PopupMargin = 10;

/** The screen a popup is placed on: its available area A and its full geometry S. */
struct ScreenAreas
{
    QRect available;
    QRect full;
};

/** The taskbar side of @p areas: a horizontal reservation decides before a vertical one. */
TaskbarEdge DetectTaskbarEdge(const ScreenAreas& areas);

/** Top-left corner of a popup of @p size in the taskbar corner of the available area. */
QPoint CornerPosition(const ScreenAreas& areas, const QSize& size);

/** The popup's rectangle when it is fully in: @p size at CornerPosition(). */
QRect FullRectangle(const ScreenAreas& areas, const QSize& size);

/**
 * The rectangle a slide starts or ends with: @p full with no height or width, lying on
 * its @p edge side, so that the popup seems to come out of the taskbar.
 */
QRect CollapsedRectangle(const QRect& full, TaskbarEdge edge);

/**
 * A @p frame of a slide into or out of @p full as a window system shows it that cannot show
 * a window less than @p extent high or wide: at least that large, and still inside @p full.
 */
QRect ShowableFrame(const QRect& frame, const QRect& full, int extent);

/**
 * The full rectangle of a popup of @p size moved away from the corner by @p offset pixels:
 * upwards when the corner is at the bottom of the available area, downwards when it is at
 * the top. Offset 0 is FullRectangle().
 */
QRect StackedRectangle(const ScreenAreas& areas, const QSize& size, int offset);

/**
 * Whether @p place keeps a gap of PopupMargin to each rectangle of @p taken and at least
 * PopupMargin to the far edge of the available area, the one it stacks towards.
 */
bool IsFreePlace(const ScreenAreas& areas, const QRect& place, const QVector<QRect>& taken);

/**
 * The smallest offset at which a popup of @p size takes a free place beside the places
 * @p taken by other popups; 0, the corner, when there is none: better on top of another
 * popup than off the screen.
 */
int StackOffset(const ScreenAreas& areas, const QSize& size, const QVector<QRect>& taken);

/** A popup of the stack: its size today, the offset it stacks at and the place it holds. */
struct StackedPopup
{
    QSize size;
    int offset = 0;
    QRect place;
};

/** Where a popup of the stack goes when the stack is restored. */
struct RestoredPlace
{
    int offset = 0;
    QRect place;
    /** False when its own offset was taken and it moved to the first free place. */
    bool kept = true;
};

/**
 * The places of @p popups, nearest the corner first, brought up to date with @p areas and
 * their sizes today with the fewest moves, one for each popup in the same order. Each keeps its
 * offset while the rectangle there, at its size today, is free of those kept before it; the
 * others then take the first free places (StackOffset()) in that order. Two popups that
 * nothing moved are left as they are: one shown over another when the column was full stays
 * there.
 */
QVector<RestoredPlace> RestoreStack(const ScreenAreas& areas, const QVector<StackedPopup>& popups);

/**
 * Areas of @p area with the taskbar corner fixed at the bottom right, for a window system that
 * tells no taskbar side: the reservation they report lies below @p area, so that popups stack
 * upwards and slide out of the bottom edge.
 */
ScreenAreas BottomCornerAreas(const QRect& area);

/**
 * The margins that hold a window anchored to the bottom-right corner of the available area at
 * @p place, for a window system that places windows by their margins from an edge. The place
 * of CornerPosition() gets PopupMargin on both sides, one free row and column fewer than the
 * rectangle leaves.
 */
QMargins CornerMargins(const ScreenAreas& areas, const QRect& place);

} // namespace Tarkel::Nuvalet

#endif // NUVALET_SCREENPLACEMENT_H
