// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ExpectedPlacement.h"

#include "PopupConstants.h"
#include "ScreenConstants.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QVector>

namespace ExpectedPlacement {

QRect FullRectangle(const QSize& size)
{
    using PopupConstants::Margin;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    return { QPoint(available.right() - Margin - size.width(),
                 available.bottom() - Margin - size.height()),
        size };
}

QRect AsShown(const QRect& collapsed)
{
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return collapsed;
    return { collapsed.topLeft(), collapsed.size().expandedTo(QSize(1, 1)) };
}

int FreeRowsBetween(const QRect& a, const QRect& b)
{
    return a.top() > b.top() ? a.top() - b.bottom() - 1 : b.top() - a.bottom() - 1;
}

void AddThreeStackedPopupsRows()
{
    using namespace ScreenConstants;
    using Rects = QVector<QRect>;
    QTest::addColumn<QRect>("available");
    QTest::addColumn<Rects>("places");
    QTest::addColumn<Rects>("collapsed");

    // The first stands where a popup alone would, the others each 10 free rows beyond the
    // one before, away from the taskbar; their right edges (left ones, by a taskbar on the
    // left) line up. Each collapses onto its taskbar side: to no height at its bottom row
    // or top, to no width at its right column or left.
    QTest::newRow("bottom") << BottomTaskbar
                            << Rects { { 1559, 879, 350, 150 }, { 1609, 769, 300, 100 },
                                   { 1709, 639, 200, 120 } }
                            << Rects { { 1559, 1028, 350, 0 }, { 1609, 868, 300, 0 },
                                   { 1709, 758, 200, 0 } };
    QTest::newRow("top") << TopTaskbar
                         << Rects { { 1559, 50, 350, 150 }, { 1609, 210, 300, 100 },
                                { 1709, 320, 200, 120 } }
                         << Rects { { 1559, 50, 350, 0 }, { 1609, 210, 300, 0 },
                                { 1709, 320, 200, 0 } };
    QTest::newRow("left") << LeftTaskbar
                          << Rects { { 70, 919, 350, 150 }, { 70, 809, 300, 100 },
                                 { 70, 679, 200, 120 } }
                          << Rects { { 70, 919, 0, 150 }, { 70, 809, 0, 100 },
                                 { 70, 679, 0, 120 } };
    QTest::newRow("right") << RightTaskbar
                           << Rects { { 1499, 919, 350, 150 }, { 1549, 809, 300, 100 },
                                  { 1649, 679, 200, 120 } }
                           << Rects { { 1848, 919, 0, 150 }, { 1848, 809, 0, 100 },
                                  { 1848, 679, 0, 120 } };
    QTest::newRow("none") << Screen
                          << Rects { { 1559, 919, 350, 150 }, { 1609, 809, 300, 100 },
                                 { 1709, 679, 200, 120 } }
                          << Rects { { 1908, 919, 0, 150 }, { 1908, 809, 0, 100 },
                                 { 1908, 679, 0, 120 } };
}

} // namespace ExpectedPlacement
