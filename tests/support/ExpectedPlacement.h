// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_EXPECTEDPLACEMENT_H
#define NUVALET_EXPECTEDPLACEMENT_H

#include <QRect>
#include <QSize>

/** Where popups stand, worked out by the tests themselves. */
namespace ExpectedPlacement {

/**
 * The full rectangle of a popup of @p size on a primary screen with nothing reserved, such
 * as the offscreen platform's: the taskbar edge is the right one, so the popup stands Margin
 * in from the bottom-right corner of the available area (at (789 - w, 589 - h) on an 800x600
 * screen), off the screen if it is too large.
 */
QRect FullRectangle(const QSize& size);

/**
 * The @p collapsed rectangle of a slide, which has no height or width, as the running
 * platform shows it: one row or column high or wide on the windows platform, which cannot
 * show an empty window, on the same row or column.
 */
QRect AsShown(const QRect& collapsed);

/** The free rows between two places one above the other: the margin for neighbours in a stack. */
int FreeRowsBetween(const QRect& a, const QRect& b);

/**
 * Rows for a _data() function: three popups, 350x150, 300x100 and 200x120, shown one after
 * the other on the test screen, a row for each taskbar edge and one for none. Columns:
 * "available" (QRect), "places" (QVector<QRect>: where each stands when fully in) and
 * "collapsed" (QVector<QRect>: where each slides from and back to).
 */
void AddThreeStackedPopupsRows();

} // namespace ExpectedPlacement

#endif // NUVALET_EXPECTEDPLACEMENT_H
