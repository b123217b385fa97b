// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_SCREENPLACEMENT_H
#define NUVALET_SCREENPLACEMENT_H

#include <QPoint>
#include <QSize>

namespace Tarkel::Nuvalet {

/** Side of the primary screen on which the taskbar lies. */
enum class TaskbarEdge
{
    Top = 0,
    Bottom = 1,
    Left = 2,
    Right = 3
};

/** Distance between a popup and the edges of the available area. */
constexpr int PopupMargin = 10;

/** The taskbar side of the primary screen, read afresh on every call. */
TaskbarEdge DetectTaskbarEdge();

/** Top-left corner of a popup of @p size in the taskbar corner of the available area. */
QPoint CornerPosition(const QSize& size);

} // namespace Tarkel::Nuvalet

#endif // NUVALET_SCREENPLACEMENT_H
