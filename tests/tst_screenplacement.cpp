// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ScreenPlacement.h"

#include <QRect>
#include <QTest>

using Tarkel::Nuvalet::CollapsedRectangle;
using Tarkel::Nuvalet::CornerPosition;
using Tarkel::Nuvalet::DetectTaskbarEdge;
using Tarkel::Nuvalet::FullRectangle;
using Tarkel::Nuvalet::ScreenAreas;
using Tarkel::Nuvalet::TaskbarEdge;

Q_DECLARE_METATYPE(TaskbarEdge)

namespace {
const QRect Screen(0, 0, 1920, 1080);
const QSize Popup(350, 150);
} // namespace

// The placement rule is arithmetic on the screen's areas; tst_popupplacement proves on a real
// X server that the window manager's work area reaches it.
class ScreenPlacementTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placement_data();
    void placement();
    void edgeAndCorner_data();
    void edgeAndCorner();
};

void ScreenPlacementTest::placement_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<TaskbarEdge>("edge");
    QTest::addColumn<QRect>("full");
    QTest::addColumn<QRect>("collapsed");

    QTest::newRow("bottom, 40 high") << QRect(0, 0, 1920, 1040) << TaskbarEdge::Bottom
                                     << QRect(1559, 879, 350, 150) << QRect(1559, 1028, 350, 0);
    QTest::newRow("top, 40 high") << QRect(0, 40, 1920, 1040) << TaskbarEdge::Top
                                  << QRect(1559, 50, 350, 150) << QRect(1559, 50, 350, 0);
    QTest::newRow("left, 60 wide") << QRect(60, 0, 1860, 1080) << TaskbarEdge::Left
                                   << QRect(70, 919, 350, 150) << QRect(70, 919, 0, 150);
    QTest::newRow("right, 60 wide") << QRect(0, 0, 1860, 1080) << TaskbarEdge::Right
                                    << QRect(1499, 919, 350, 150) << QRect(1848, 919, 0, 150);
    QTest::newRow("none") << Screen << TaskbarEdge::Right << QRect(1559, 919, 350, 150)
                          << QRect(1908, 919, 0, 150);
}

void ScreenPlacementTest::placement()
{
    QFETCH(QRect, available);
    QFETCH(TaskbarEdge, edge);
    QFETCH(QRect, full);
    QFETCH(QRect, collapsed);

    const ScreenAreas areas { available, Screen };
    QCOMPARE(DetectTaskbarEdge(areas), edge);
    QCOMPARE(FullRectangle(areas, Popup), full);
    QCOMPARE(CollapsedRectangle(full, edge), collapsed);
    // The collapsed rectangle lies on the taskbar side of the full one, inside it.
    QVERIFY(full.contains(collapsed.topLeft()) || collapsed.isEmpty());
}

void ScreenPlacementTest::edgeAndCorner_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<TaskbarEdge>("edge");
    QTest::addColumn<QPoint>("corner");

    // Reservations on two sides: a horizontal one always decides.
    QTest::newRow("top and left") << QRect(60, 40, 1860, 1040) << Screen << Popup
                                  << TaskbarEdge::Top << QPoint(1559, 50);
    QTest::newRow("top and right")
        << QRect(0, 40, 1860, 1040) << Screen << Popup << TaskbarEdge::Top << QPoint(1499, 50);
    QTest::newRow("bottom and left")
        << QRect(60, 0, 1860, 1040) << Screen << Popup << TaskbarEdge::Bottom << QPoint(1559, 879);
    QTest::newRow("bottom and right")
        << QRect(0, 0, 1860, 1040) << Screen << Popup << TaskbarEdge::Bottom << QPoint(1499, 879);
    QTest::newRow("top and bottom")
        << QRect(0, 40, 1920, 1000) << Screen << Popup << TaskbarEdge::Top << QPoint(1559, 50);
    QTest::newRow("left and right")
        << QRect(60, 0, 1800, 1080) << Screen << Popup << TaskbarEdge::Left << QPoint(70, 919);
    // 11 free columns and rows stay on the right and below, 10 on the left and above.
    QTest::newRow("bottom, 1x1") << QRect(0, 0, 1920, 1040) << Screen << QSize(1, 1)
                                 << TaskbarEdge::Bottom << QPoint(1908, 1028);
    QTest::newRow("top, 1x1") << QRect(0, 40, 1920, 1040) << Screen << QSize(1, 1)
                              << TaskbarEdge::Top << QPoint(1908, 50);
    QTest::newRow("left, 1x1") << QRect(60, 0, 1860, 1080) << Screen << QSize(1, 1)
                               << TaskbarEdge::Left << QPoint(70, 1068);
    QTest::newRow("none, empty") << Screen << Screen << QSize(0, 0) << TaskbarEdge::Right
                                 << QPoint(1909, 1069);
    // A screen that does not start at the origin (the primary one right of another).
    QTest::newRow("second screen, bottom")
        << QRect(1920, 0, 1280, 984) << QRect(1920, 0, 1280, 1024) << Popup << TaskbarEdge::Bottom
        << QPoint(2839, 823);
    QTest::newRow("second screen, left") << QRect(1980, 0, 1220, 1024) << QRect(1920, 0, 1280, 1024)
                                         << Popup << TaskbarEdge::Left << QPoint(1990, 863);
    // No screen at all: both areas empty, the popup goes around the origin.
    QTest::newRow("no screen") << QRect() << QRect() << Popup << TaskbarEdge::Right
                               << QPoint(-361, -161);
}

void ScreenPlacementTest::edgeAndCorner()
{
    QFETCH(QRect, available);
    QFETCH(QRect, screen);
    QFETCH(QSize, size);
    QFETCH(TaskbarEdge, edge);
    QFETCH(QPoint, corner);

    const ScreenAreas areas { available, screen };
    QCOMPARE(DetectTaskbarEdge(areas), edge);
    QCOMPARE(CornerPosition(areas, size), corner);
}

QTEST_GUILESS_MAIN(ScreenPlacementTest)
#include "tst_screenplacement.moc"
