// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_EXPECTEDPLACEMENT_H
#define NUVALET_EXPECTEDPLACEMENT_H

#include <QRect>
#include <QSize>

/** Where popups stand on a screen with nothing reserved, such as the offscreen platform's. */
namespace ExpectedPlacement {

/**
 * The full rectangle of a popup of @p size on the primary screen: the taskbar edge is the
 * right one, so the popup stands Margin in from the bottom-right corner of the available
 * area (at (789 - w, 589 - h) on an 800x600 screen), off the screen if it is too large.
 */
QRect FullRectangle(const QSize& size);

/**
 * The height or width of a slide's collapsed rectangle on the running platform: none, or one
 * row or column on the windows platform, which cannot show an empty window.
 */
int CollapsedExtent();

/**
 * The @p collapsed rectangle of a slide, which has no height or width, as the running
 * platform shows it: CollapsedExtent() high or wide, on the same row or column.
 */
QRect AsShown(const QRect& collapsed);

/** The free rows between two places one above the other: the margin for neighbours in a stack. */
int FreeRowsBetween(const QRect& a, const QRect& b);

} // namespace ExpectedPlacement

#endif // NUVALET_EXPECTEDPLACEMENT_H
