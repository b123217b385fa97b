// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "PopupConstants.h"
#include "PopupTestFixture.h"
#include "PopupUnderTest.h"
#include "ScreenConstants.h"
#include "ScreenLayout.h"
#include "WorkArea.h"

#include <Nuvalet/NotificationPopup.h>

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <memory>
#include <vector>

// Popups stacked in the corner while what they stand on changes: their contents' sizes, the
// application's style sheet, the work area, the screen. At rest every popup lies inside the
// available area, 10 pixels clear of the others, and the next one to show finds a free place.

using PopupConstants::Margin;
using PopupConstants::SlideDuration;
using ScreenConstants::BottomTaskbar;
using ScreenConstants::LeftTaskbar;
using ScreenConstants::RightTaskbar;
using ScreenConstants::Screen;
using ScreenConstants::SettleTimeout;
using ScreenConstants::TopTaskbar;

namespace {

enum class Change
{
    LowestGrows, // to 350x250
    LowestShrinks, // to 350x50
    StyleSheet, // the application's style sheet makes the lowest 250 high
    WorkArea, // to the rectangle of the row
    ScreenSize, // the X screen's mode: the size of the row's rectangle
    PrimaryScreen, // two monitors, the right half of the screen becomes primary
};

const QSize Size(350, 150);
// Three at rest above a taskbar at the bottom: at offsets 0, 160 and 320 from the corner.
const QVector<QRect> Stacked { QRect(1559, 879, 350, 150), QRect(1559, 719, 350, 150),
    QRect(1559, 559, 350, 150) };
const QRect LeftHalf(0, 0, 960, 1080);
const QRect RightHalf(960, 0, 960, 1080);

QRect Available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The rule at rest: inside the available area, and the margin between any two.
void VerifyAtRest(const std::vector<const QWidget*>& windows)
{
    const QRect available = Available();
    for (size_t i = 0; i < windows.size(); ++i) {
        const QRect place = windows.at(i)->geometry();
        QVERIFY2(
            available.contains(place), qPrintable(QStringLiteral("popup %1 off the area").arg(i)));
        for (size_t j = 0; j < i; ++j) {
            const QRect grown
                = windows.at(j)->geometry().adjusted(-Margin, -Margin, Margin, Margin);
            QVERIFY2(!place.intersects(grown),
                qPrintable(QStringLiteral("popups %1 and %2 too close").arg(j).arg(i)));
        }
    }
}

} // namespace

Q_DECLARE_METATYPE(Change)

class LivingStackTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void changeUnderTheStack_data();
    void changeUnderTheStack();
    void slideGoesOnToTheNewPlace();

private:
    void Apply(Change change, const QRect& area, PopupUnderTest& lowest);

    std::unique_ptr<PopupTestFixture> fixture;
};

void LivingStackTest::initTestCase()
{
    fixture = std::make_unique<PopupTestFixture>();
    WorkArea::RequireTestScreen();
}

void LivingStackTest::cleanupTestCase()
{
    fixture.reset();
    WorkArea::Restore();
}

void LivingStackTest::init()
{
    fixture->Init();
    QVERIFY(WorkArea::Set(BottomTaskbar));
}

void LivingStackTest::cleanup()
{
    qApp->setStyleSheet(QString());
    if (ScreenLayout::CanChange()) {
        QVERIFY(ScreenLayout::RemoveMonitors());
        QVERIFY(ScreenLayout::SetSize(Screen.size()));
    }
    TestAnimationDriver::FlushPostedEvents();
    fixture->VerifyNothingLeft();
}

void LivingStackTest::Apply(Change change, const QRect& area, PopupUnderTest& lowest)
{
    switch (change) {
    case Change::LowestGrows:
        lowest.content->setMinimumSize(350, 250);
        break;
    case Change::LowestShrinks:
        lowest.content->setMinimumSize(350, 50);
        break;
    case Change::StyleSheet:
        qApp->setStyleSheet(QStringLiteral("#lowest { min-height: 250px }"));
        break;
    case Change::WorkArea:
        QVERIFY(WorkArea::Set(area));
        break;
    case Change::ScreenSize:
        QVERIFY(ScreenLayout::SetSize(area.size()));
        break;
    case Change::PrimaryScreen:
        QVERIFY(ScreenLayout::SetMonitors(RightHalf, LeftHalf));
        break;
    }
}

void LivingStackTest::changeUnderTheStack_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QRect>("area"); // the work area or the screen's size, for those changes
    QTest::addColumn<QVector<QRect>>("after"); // lowest, middle, upper
    QTest::addColumn<QSize>("nextSize");
    QTest::addColumn<QRect>("next");

    // The lowest keeps its place, 100 higher now; the middle one would touch it and moves up
    // past the upper one: 1039 - 559 = 480 from the corner. The next goes past the middle one.
    const QVector<QRect> grown { QRect(1559, 779, 350, 250), QRect(1559, 399, 350, 150),
        Stacked.at(2) };
    QTest::newRow("content grows")
        << Change::LowestGrows << QRect() << grown << Size << QRect(1559, 239, 350, 150);
    QTest::newRow("style sheet grows the content")
        << Change::StyleSheet << QRect() << grown << Size << QRect(1559, 239, 350, 150);
    // The window shrinks with its content: rows 889 to 968 are free for one 80 high, with the
    // margin to the middle one (ending at 868) and to the lowest (from 979).
    QTest::newRow("content shrinks")
        << Change::LowestShrinks << QRect()
        << QVector<QRect> { QRect(1559, 979, 350, 50), Stacked.at(1), Stacked.at(2) }
        << QSize(350, 80) << QRect(1559, 889, 350, 80);

    // Each keeps its distance from the corner, which moves; the next comes 480 from it.
    QTest::newRow("taskbar goes") << Change::WorkArea << Screen
                                  << QVector<QRect> { QRect(1559, 919, 350, 150),
                                         QRect(1559, 759, 350, 150), QRect(1559, 599, 350, 150) }
                                  << Size << QRect(1559, 439, 350, 150);
    QTest::newRow("taskbar to the top")
        << Change::WorkArea << TopTaskbar
        << QVector<QRect> { QRect(1559, 50, 350, 150), QRect(1559, 210, 350, 150),
               QRect(1559, 370, 350, 150) }
        << Size << QRect(1559, 530, 350, 150);
    QTest::newRow("taskbar to the left") << Change::WorkArea << LeftTaskbar
                                         << QVector<QRect> { QRect(70, 919, 350, 150),
                                                QRect(70, 759, 350, 150), QRect(70, 599, 350, 150) }
                                         << Size << QRect(70, 439, 350, 150);
    QTest::newRow("taskbar to the right")
        << Change::WorkArea << RightTaskbar
        << QVector<QRect> { QRect(1499, 919, 350, 150), QRect(1499, 759, 350, 150),
               QRect(1499, 599, 350, 150) }
        << Size << QRect(1499, 439, 350, 150);
    // The taskbar grows to 80 high: the corner, and every popup with it, 40 higher.
    QTest::newRow("taskbar grows") << Change::WorkArea << QRect(0, 0, 1920, 1000)
                                   << QVector<QRect> { QRect(1559, 839, 350, 150),
                                          QRect(1559, 679, 350, 150), QRect(1559, 519, 350, 150) }
                                   << Size << QRect(1559, 359, 350, 150);

    // 1280x720, the work area cut to it (nothing reserved): the corner is at (919, 559). The
    // next fits at 480, 79 from the top.
    QTest::newRow("screen shrinks") << Change::ScreenSize << QRect(0, 0, 1280, 720)
                                    << QVector<QRect> { QRect(919, 559, 350, 150),
                                           QRect(919, 399, 350, 150), QRect(919, 239, 350, 150) }
                                    << Size << QRect(919, 79, 350, 150);
    // 800x480, corner at (439, 319): the upper one would start at -1; the column is full, and
    // it takes the corner, over the lowest, as the next one does.
    QTest::newRow("screen shrinks, column full")
        << Change::ScreenSize << QRect(0, 0, 800, 480)
        << QVector<QRect> { QRect(439, 319, 350, 150), QRect(439, 159, 350, 150),
               QRect(439, 319, 350, 150) }
        << Size << QRect(439, 319, 350, 150);

    // From the left half (corner at (599, 919)) to the right one.
    QTest::newRow("primary screen changes")
        << Change::PrimaryScreen << QRect()
        << QVector<QRect> { QRect(1559, 919, 350, 150), QRect(1559, 759, 350, 150),
               QRect(1559, 599, 350, 150) }
        << Size << QRect(1559, 439, 350, 150);
}

void LivingStackTest::changeUnderTheStack()
{
    QFETCH(Change, change);
    QFETCH(QRect, area);
    QFETCH(QVector<QRect>, after);
    QFETCH(QSize, nextSize);
    QFETCH(QRect, next);

    const bool changesScreens = change == Change::ScreenSize || change == Change::PrimaryScreen;
    if (changesScreens && !ScreenLayout::CanChange())
        QSKIP("The screens cannot be changed from the test on this platform");
    QVector<QRect> before = Stacked;
    if (change == Change::PrimaryScreen) {
#if QT_VERSION_MAJOR == 5
        QSKIP("Qt 5 sees one screen across the monitors of one X screen");
#endif
        // Nothing reserved: Qt versions differ in whether a monitor's area heeds the work area.
        QVERIFY(WorkArea::Set(Screen));
        QVERIFY(ScreenLayout::SetMonitors(LeftHalf, RightHalf));
        before
            = { QRect(599, 919, 350, 150), QRect(599, 759, 350, 150), QRect(599, 599, 350, 150) };
    }

    std::vector<std::unique_ptr<PopupUnderTest>> popups;
    for (int i = 0; i < 3; ++i) {
        popups.push_back(std::make_unique<PopupUnderTest>(Size));
        popups.back()->popup->SmoothShow();
    }
    popups.front()->content->setObjectName(QStringLiteral("lowest"));
    fixture->driver.Step(SlideDuration);
    for (int i = 0; i < 3; ++i)
        QTRY_COMPARE_WITH_TIMEOUT(popups.at(i)->window->geometry(), before.at(i), SettleTimeout);

    Apply(change, area, *popups.front());
    if (QTest::currentTestFailed())
        return;
    std::vector<const QWidget*> windows;
    for (int i = 0; i < 3; ++i) {
        QTRY_COMPARE_WITH_TIMEOUT(popups.at(i)->window->geometry(), after.at(i), SettleTimeout);
        windows.push_back(popups.at(i)->window);
    }
    // But for a full column, where one lies on another.
    if (after.at(2) != after.at(0))
        VerifyAtRest(windows);

    PopupUnderTest later(nextSize);
    later.popup->SmoothShow();
    fixture->driver.Step(SlideDuration);
    QTRY_COMPARE_WITH_TIMEOUT(later.window->geometry(), next, SettleTimeout);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(popups.at(i)->window->geometry(), after.at(i));

    // A slide-out starts where the window is, and ends in its own collapsed rectangle.
    popups.back()->popup->SmoothHide();
    QTRY_COMPARE_WITH_TIMEOUT(popups.back()->window->geometry(), after.at(2), SettleTimeout);
    fixture->driver.Step(SlideDuration);
    QVERIFY(!popups.back()->window->isVisible());
}

// A popup sliding in when the taskbar moves goes on to its place at the new corner, from
// where it was, in the time its slide had left.
void LivingStackTest::slideGoesOnToTheNewPlace()
{
    PopupUnderTest lower(Size);
    PopupUnderTest upper(Size);
    lower.popup->SmoothShow();
    fixture->driver.Step(SlideDuration);
    upper.popup->SmoothShow();
    fixture->driver.Step(SlideDuration / 2);
    // Half in: the lower half of its place (1559, 719, 350x150), 75 high.
    QTRY_COMPARE_WITH_TIMEOUT(upper.window->geometry(), QRect(1559, 793, 350, 75), SettleTimeout);

    QVERIFY(WorkArea::Set(TopTaskbar));
    QTRY_COMPARE_WITH_TIMEOUT(lower.window->geometry(), QRect(1559, 50, 350, 150), SettleTimeout);
    fixture->driver.Step(SlideDuration / 4);
    // Halfway on from there to (1559, 210, 350x150), its place below the lower one: the top
    // from 793 to 501 (793 - 583 / 2), the last row from 867 to 613 (867 - 508 / 2).
    QTRY_COMPARE_WITH_TIMEOUT(upper.window->geometry(), QRect(1559, 501, 350, 113), SettleTimeout);
    fixture->driver.Step(SlideDuration / 4);
    QTRY_COMPARE_WITH_TIMEOUT(upper.window->geometry(), QRect(1559, 210, 350, 150), SettleTimeout);
    VerifyAtRest({ lower.window, upper.window });
}

QTEST_MAIN(LivingStackTest)
#include "tst_livingstack.moc"
