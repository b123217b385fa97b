// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ScreenPlacement.h"
#include "WorkArea.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTest>

using Tarkel::Nuvalet::CornerPosition;
using Tarkel::Nuvalet::DetectTaskbarEdge;
using Tarkel::Nuvalet::TaskbarEdge;

Q_DECLARE_METATYPE(TaskbarEdge)

namespace {
const QRect Screen(0, 0, 1920, 1080);
} // namespace

class ScreenPlacementTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void edgeAndCorner_data();
    void edgeAndCorner();
};

void ScreenPlacementTest::initTestCase()
{
    if (!WorkArea::IsAvailable())
        QSKIP("needs an X server");
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), Screen);
}

void ScreenPlacementTest::cleanupTestCase()
{
    if (WorkArea::IsAvailable())
        QVERIFY(WorkArea::Set(Screen));
}

void ScreenPlacementTest::edgeAndCorner_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<TaskbarEdge>("edge");
    QTest::addColumn<QPoint>("corner");

    const QSize popup(350, 150);
    // Reservations on two sides: a horizontal one always decides.
    QTest::newRow("top and left") << QRect(60, 40, 1860, 1040) << popup << TaskbarEdge::Top
                                  << QPoint(1559, 50);
    QTest::newRow("top and right")
        << QRect(0, 40, 1860, 1040) << popup << TaskbarEdge::Top << QPoint(1499, 50);
    QTest::newRow("bottom and left")
        << QRect(60, 0, 1860, 1040) << popup << TaskbarEdge::Bottom << QPoint(1559, 879);
    QTest::newRow("bottom and right")
        << QRect(0, 0, 1860, 1040) << popup << TaskbarEdge::Bottom << QPoint(1499, 879);
    QTest::newRow("top and bottom")
        << QRect(0, 40, 1920, 1000) << popup << TaskbarEdge::Top << QPoint(1559, 50);
    QTest::newRow("left and right")
        << QRect(60, 0, 1800, 1080) << popup << TaskbarEdge::Left << QPoint(70, 919);
    // 11 free columns and rows stay on the right and below, 10 on the left and above.
    QTest::newRow("bottom, 1x1") << QRect(0, 0, 1920, 1040) << QSize(1, 1) << TaskbarEdge::Bottom
                                 << QPoint(1908, 1028);
    QTest::newRow("top, 1x1") << QRect(0, 40, 1920, 1040) << QSize(1, 1) << TaskbarEdge::Top
                              << QPoint(1908, 50);
    QTest::newRow("left, 1x1") << QRect(60, 0, 1860, 1080) << QSize(1, 1) << TaskbarEdge::Left
                               << QPoint(70, 1068);
    QTest::newRow("none, empty") << Screen << QSize(0, 0) << TaskbarEdge::Right
                                 << QPoint(1909, 1069);
}

void ScreenPlacementTest::edgeAndCorner()
{
    QFETCH(QRect, available);
    QFETCH(QSize, size);
    QFETCH(TaskbarEdge, edge);
    QFETCH(QPoint, corner);

    QVERIFY(WorkArea::Set(available));
    QCOMPARE(DetectTaskbarEdge(), edge);
    QCOMPARE(CornerPosition(size), corner);
}

QTEST_MAIN(ScreenPlacementTest)
#include "tst_screenplacement.moc"
