// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ExpectedPlacement.h"
#include "PopupConstants.h"
#include "ScreenConstants.h"
#include "ScreenPlacement.h"

#include <QRect>
#include <QTest>

using ExpectedPlacement::FreeRowsBetween;
using PopupConstants::Margin;
using namespace ScreenConstants;
using Tarkel::Nuvalet::BottomCornerAreas;
using Tarkel::Nuvalet::CollapsedRectangle;
using Tarkel::Nuvalet::CornerMargins;
using Tarkel::Nuvalet::CornerPosition;
using Tarkel::Nuvalet::DetectTaskbarEdge;
using Tarkel::Nuvalet::FullRectangle;
using Tarkel::Nuvalet::IsFreePlace;
using Tarkel::Nuvalet::RestoredPlace;
using Tarkel::Nuvalet::RestoreStack;
using Tarkel::Nuvalet::ScreenAreas;
using Tarkel::Nuvalet::ShowableFrame;
using Tarkel::Nuvalet::StackedPopup;
using Tarkel::Nuvalet::StackedRectangle;
using Tarkel::Nuvalet::StackOffset;
using Tarkel::Nuvalet::TaskbarEdge;

Q_DECLARE_METATYPE(TaskbarEdge)

namespace {

const QSize Popup(350, 150);

/** Shows popups of @p sizes one after the other: the offset each one takes. */
QVector<int> Stack(const ScreenAreas& areas, const QVector<QSize>& sizes, QVector<QRect>* places)
{
    QVector<int> offsets;
    for (const QSize& size : sizes) {
        const int offset = StackOffset(areas, size, *places);
        offsets.append(offset);
        places->append(StackedRectangle(areas, size, offset));
    }
    return offsets;
}

} // namespace

// The placement rule is arithmetic on the screen's areas; tst_popupplacement proves on a real
// X server that the window manager's work area reaches it.
class ScreenPlacementTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placement_data();
    void placement();
    void showableFrame_data();
    void showableFrame();
    void edgeAndCorner_data();
    void edgeAndCorner();
    void stack_data();
    void stack();
    void stackFillsGaps_data();
    void stackFillsGaps();
    void fullColumnFallsBackToTheCorner();
    void restoreStack_data();
    void restoreStack();
    void bottomCorner();
    void cornerMargins_data();
    void cornerMargins();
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
}

void ScreenPlacementTest::showableFrame_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<int>("extent");
    QTest::addColumn<QRect>("shown");

    // Frames of a popup whose full rectangle is (100, 200) 350x150.
    QTest::newRow("empty on top, 1") << QRect(100, 200, 350, 0) << 1 << QRect(100, 200, 350, 1);
    QTest::newRow("empty at the bottom, 1")
        << QRect(100, 349, 350, 0) << 1 << QRect(100, 349, 350, 1);
    QTest::newRow("empty at the bottom, 3")
        << QRect(100, 349, 350, 0) << 3 << QRect(100, 347, 350, 3);
    QTest::newRow("empty on the left, 3")
        << QRect(100, 200, 0, 150) << 3 << QRect(100, 200, 3, 150);
    QTest::newRow("empty on the right, 1")
        << QRect(449, 200, 0, 150) << 1 << QRect(449, 200, 1, 150);
    QTest::newRow("halfway, 1") << QRect(100, 275, 350, 75) << 1 << QRect(100, 275, 350, 75);
    QTest::newRow("empty, 0") << QRect(100, 349, 350, 0) << 0 << QRect(100, 349, 350, 0);
}

// Where a window system cannot show an empty window, a slide starts and ends in the popup's
// outermost rows or columns: never outside its place, and otherwise as designed.
void ScreenPlacementTest::showableFrame()
{
    QFETCH(QRect, frame);
    QFETCH(int, extent);
    QFETCH(QRect, shown);

    const QRect full(100, 200, 350, 150);
    QCOMPARE(ShowableFrame(frame, full, extent), shown);
    QVERIFY(extent == 0 || full.contains(shown));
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

void ScreenPlacementTest::stack_data()
{
    ExpectedPlacement::AddThreeStackedPopupsRows();
}

// Popups of different sizes shown one after the other stack away from the corner with exactly
// the margin between neighbours, the first one where a popup alone would be.
void ScreenPlacementTest::stack()
{
    QFETCH(QRect, available);
    QFETCH(QVector<QRect>, places);
    QFETCH(QVector<QRect>, collapsed);

    const ScreenAreas areas { available, Screen };
    QVector<QSize> sizes;
    for (const QRect& place : places)
        sizes.append(place.size());
    QVector<QRect> stacked;
    QCOMPARE(Stack(areas, sizes, &stacked), (QVector<int> { 0, 160, 270 }));
    QCOMPARE(stacked, places);
    for (int i = 0; i < places.size(); ++i) {
        QCOMPARE(CollapsedRectangle(places.at(i), DetectTaskbarEdge(areas)), collapsed.at(i));
        // What the rows say, checked on the rows themselves.
        QVERIFY(available.contains(places.at(i)));
        if (i > 0)
            QCOMPARE(FreeRowsBetween(places.at(i - 1), places.at(i)), Margin);
    }
}

void ScreenPlacementTest::stackFillsGaps_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("next");
    QTest::addColumn<int>("offset");

    // Three popups at offsets 0, 160 and 320; the lowest one has left.
    QTest::newRow("bottom, fits the gap") << BottomTaskbar << QSize(350, 100) << 0;
    QTest::newRow("bottom, fits it exactly") << BottomTaskbar << Popup << 0;
    QTest::newRow("bottom, taller than the gap") << BottomTaskbar << QSize(350, 151) << 480;
    QTest::newRow("top, fits the gap") << TopTaskbar << QSize(350, 100) << 0;
    QTest::newRow("top, taller than the gap") << TopTaskbar << QSize(350, 151) << 480;
    // A narrower popup still lies in the same column.
    QTest::newRow("left, narrow and taller") << LeftTaskbar << QSize(100, 200) << 480;
}

void ScreenPlacementTest::stackFillsGaps()
{
    QFETCH(QRect, available);
    QFETCH(QSize, next);
    QFETCH(int, offset);

    const ScreenAreas areas { available, Screen };
    QVector<QRect> places;
    QCOMPARE(Stack(areas, { Popup, Popup, Popup }, &places), (QVector<int> { 0, 160, 320 }));
    places.removeFirst();
    QCOMPARE(StackOffset(areas, next, places), offset);
    QVERIFY(IsFreePlace(areas, StackedRectangle(areas, next, offset), places));
}

// With no room left the next popup goes to the corner, over the first one, not off the screen.
void ScreenPlacementTest::fullColumnFallsBackToTheCorner()
{
    const ScreenAreas areas { BottomTaskbar, Screen };
    QVector<QRect> places;
    const QVector<int> offsets = Stack(areas, QVector<QSize>(7, Popup), &places);
    QCOMPARE(offsets, (QVector<int> { 0, 160, 320, 480, 640, 800, 0 }));
    // The sixth keeps its margin to the top of the available area.
    QCOMPARE(places.at(5), QRect(1559, 79, 350, 150));
    // A popup taller than the whole area has nowhere else to go either.
    QCOMPARE(StackOffset(areas, QSize(350, 1100), {}), 0);
}

void ScreenPlacementTest::restoreStack_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QVector<QSize>>("sizes");
    QTest::addColumn<QVector<int>>("offsets");
    QTest::addColumn<QVector<QRect>>("places");
    QTest::addColumn<QVector<int>>("restoredOffsets");
    QTest::addColumn<QVector<QRect>>("restoredPlaces");
    QTest::addColumn<QVector<bool>>("kept");

    // Three popups of 350x150 at offsets 0, 160 and 320 over a taskbar at the bottom.
    const QVector<int> threeOffsets { 0, 160, 320 };
    const QVector<QRect> three { { 1559, 879, 350, 150 }, { 1559, 719, 350, 150 },
        { 1559, 559, 350, 150 } };
    QTest::newRow("nothing changed")
        << BottomTaskbar << QVector<QSize>(3, Popup) << threeOffsets << three << threeOffsets
        << three << QVector<bool> { true, true, true };
    // The lowest grows 50 upwards into the second, which takes the first free place above
    // the third; the third keeps its own.
    QTest::newRow("lowest grows") << BottomTaskbar << QVector<QSize> { { 350, 200 }, Popup, Popup }
                                  << threeOffsets << three << QVector<int> { 0, 480, 320 }
                                  << QVector<QRect> { { 1559, 829, 350, 200 },
                                         { 1559, 399, 350, 150 }, three.at(2) }
                                  << QVector<bool> { true, false, true };
    // A popup that shrinks leaves a gap: the others are not pushed together.
    QTest::newRow("middle shrinks")
        << BottomTaskbar << QVector<QSize> { Popup, { 350, 100 }, Popup } << threeOffsets << three
        << threeOffsets << QVector<QRect> { three.at(0), { 1559, 769, 350, 100 }, three.at(2) }
        << QVector<bool> { true, true, true };
    // Each keeps its offset, now downwards from the top corner.
    QTest::newRow("taskbar moved to the top")
        << TopTaskbar << QVector<QSize>(2, Popup) << QVector<int> { 0, 160 } << three.mid(0, 2)
        << QVector<int> { 0, 160 }
        << QVector<QRect> { { 1559, 50, 350, 150 }, { 1559, 210, 350, 150 } }
        << QVector<bool> { true, true };
    // One shown over another when the column was full stays there while nothing moves it...
    QTest::newRow("one over another")
        << BottomTaskbar << QVector<QSize>(2, Popup) << QVector<int> { 0, 0 }
        << QVector<QRect>(2, three.at(0)) << QVector<int> { 0, 0 } << QVector<QRect>(2, three.at(0))
        << QVector<bool> { true, true };
    // ...and takes a free place once one of the two changes.
    QTest::newRow("one over another, the upper grows")
        << BottomTaskbar << QVector<QSize> { Popup, { 350, 160 } } << QVector<int> { 0, 0 }
        << QVector<QRect>(2, three.at(0)) << QVector<int> { 0, 160 }
        << QVector<QRect> { three.at(0), { 1559, 709, 350, 160 } } << QVector<bool> { true, false };
    QTest::newRow("none") << BottomTaskbar << QVector<QSize>() << QVector<int>() << QVector<QRect>()
                          << QVector<int>() << QVector<QRect>() << QVector<bool>();
}

// Whatever changed under the stack, it is restored with the fewest moves: nearest the corner
// first, a popup keeps its offset while the place there is free.
void ScreenPlacementTest::restoreStack()
{
    QFETCH(QRect, available);
    QFETCH(QVector<QSize>, sizes);
    QFETCH(QVector<int>, offsets);
    QFETCH(QVector<QRect>, places);
    QFETCH(QVector<int>, restoredOffsets);
    QFETCH(QVector<QRect>, restoredPlaces);
    QFETCH(QVector<bool>, kept);

    QVector<StackedPopup> popups;
    for (int i = 0; i < sizes.size(); ++i)
        popups.append({ sizes.at(i), offsets.at(i), places.at(i) });
    const QVector<RestoredPlace> restored = RestoreStack({ available, Screen }, popups);
    QVector<int> gotOffsets;
    QVector<QRect> gotPlaces;
    QVector<bool> gotKept;
    for (const RestoredPlace& place : restored) {
        gotOffsets.append(place.offset);
        gotPlaces.append(place.place);
        gotKept.append(place.kept);
    }
    QCOMPARE(gotOffsets, restoredOffsets);
    QCOMPARE(gotPlaces, restoredPlaces);
    QCOMPARE(gotKept, kept);
}

// A window system that tells no taskbar side: popups stack upwards from the bottom-right corner
// of the area and slide vertically, as over a taskbar at the bottom.
void ScreenPlacementTest::bottomCorner()
{
    const QRect area(100, 50, 600, 400);
    const ScreenAreas areas = BottomCornerAreas(area);
    QCOMPARE(DetectTaskbarEdge(areas), TaskbarEdge::Bottom);
    const QRect corner = FullRectangle(areas, Popup);
    QCOMPARE(corner, QRect(339, 289, 350, 150));
    QCOMPARE(StackedRectangle(areas, Popup, 160), corner.translated(0, -160));
    const QRect collapsed = CollapsedRectangle(corner, DetectTaskbarEdge(areas));
    QCOMPARE(collapsed.width(), corner.width());
    QCOMPARE(collapsed.height(), 0);
    // A third popup would reach above the area.
    QVector<QRect> places;
    QCOMPARE(Stack(areas, QVector<QSize>(3, Popup), &places), (QVector<int> { 0, 160, 0 }));
}

void ScreenPlacementTest::cornerMargins_data()
{
    QTest::addColumn<QRect>("output");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("bottom");

    const QRect output(0, 0, 1280, 800);
    const QRect corner = FullRectangle(BottomCornerAreas(output), Popup);
    QTest::newRow("in the corner") << output << corner << 10 << 10;
    QTest::newRow("stacked 160 up") << output << corner.translated(0, -160) << 10 << 170;
    QTest::newRow("halfway out of the bottom")
        << output << corner.adjusted(0, 75, 0, 0) << 10 << 10;
    const QRect second(1280, 0, 1920, 1080);
    QTest::newRow("on a second output")
        << second << FullRectangle(BottomCornerAreas(second), Popup) << 10 << 10;
}

// A window anchored to the corner is placed by its margins: the corner's place is PopupMargin
// from both edges.
void ScreenPlacementTest::cornerMargins()
{
    QFETCH(QRect, output);
    QFETCH(QRect, place);
    QFETCH(int, right);
    QFETCH(int, bottom);
    QCOMPARE(CornerMargins(BottomCornerAreas(output), place), QMargins(0, 0, right, bottom));
}

QTEST_GUILESS_MAIN(ScreenPlacementTest)
#include "tst_screenplacement.moc"
