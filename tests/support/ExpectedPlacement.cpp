// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ExpectedPlacement.h"

#include "PopupConstants.h"

#include <QGuiApplication>
#include <QScreen>

namespace ExpectedPlacement {

QRect FullRectangle(const QSize& size)
{
    using PopupConstants::Margin;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    return { QPoint(available.right() - Margin - size.width(),
                 available.bottom() - Margin - size.height()),
        size };
}

int CollapsedExtent()
{
    return QGuiApplication::platformName() == QLatin1String("windows") ? 1 : 0;
}

QRect AsShown(const QRect& collapsed)
{
    const int extent = CollapsedExtent();
    return { collapsed.topLeft(), collapsed.size().expandedTo(QSize(extent, extent)) };
}

int FreeRowsBetween(const QRect& a, const QRect& b)
{
    return a.top() > b.top() ? a.top() - b.bottom() - 1 : b.top() - a.bottom() - 1;
}

} // namespace ExpectedPlacement
