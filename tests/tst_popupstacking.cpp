// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ExpectedPlacement.h"
#include "FakeNotification.h"
#include "PopupConstants.h"
#include "PopupLookup.h"
#include "PopupUnderTest.h"
#include "ScreenConstants.h"
#include "ScreenPlacement.h"
#include "TestAnimationDriver.h"
#include "WorkArea.h"

#include <Nuvalet/NotificationPopup.h>
#include <Nuvalet/PresenterFactory.h>

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <memory>
#include <vector>

// Several popups on the screen at once, on a real X server whose work area plays the taskbar.

using ExpectedPlacement::FreeRowsBetween;
using PopupConstants::SlideDuration;
using ScreenConstants::BottomTaskbar;
using ScreenConstants::LeftTaskbar;
using ScreenConstants::RightTaskbar;
using ScreenConstants::Screen;
using ScreenConstants::SettleTimeout;
using ScreenConstants::TopTaskbar;
using Tarkel::Nuvalet::CollapsedRectangle;
using Tarkel::Nuvalet::DetectTaskbarEdge;
using Tarkel::Nuvalet::IPresenter;
using Tarkel::Nuvalet::NotificationPopup;
using Tarkel::Nuvalet::ScreenAreas;
using Tarkel::Nuvalet::StackedRectangle;
using Tarkel::Nuvalet::Presenter::Factory;

namespace {

QRect Place(const QRect& available, const QSize& size, int offset)
{
    return StackedRectangle({ available, Screen }, size, offset);
}

} // namespace

class PopupStackingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void stack_data();
    void stack();
    void nextPopupTakesTheGap_data();
    void nextPopupTakesTheGap();
    void showingAgainKeepsAFreePlace();
    void stackFollowsMovedTaskbar();
    void replacementTakesTheFreedPlace();

private:
    std::unique_ptr<TestAnimationDriver> driver;
};

void PopupStackingTest::initTestCase()
{
    if (!WorkArea::IsAvailable())
        QSKIP("needs an X server");
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), Screen);
    driver = std::make_unique<TestAnimationDriver>();
}

void PopupStackingTest::cleanupTestCase()
{
    driver.reset();
    if (WorkArea::IsAvailable())
        QVERIFY(WorkArea::Set(Screen));
}

void PopupStackingTest::cleanup()
{
    TestAnimationDriver::FlushPostedEvents();
    QVERIFY(PopupLookup::Windows().isEmpty());
}

void PopupStackingTest::stack_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("first");

    // The first popup is where a popup alone would be.
    QTest::newRow("bottom") << BottomTaskbar << QRect(1559, 879, 350, 150);
    QTest::newRow("top") << TopTaskbar << QRect(1559, 50, 350, 150);
    QTest::newRow("left") << LeftTaskbar << QRect(70, 919, 350, 150);
    QTest::newRow("right") << RightTaskbar << QRect(1499, 919, 350, 150);
    QTest::newRow("none") << Screen << QRect(1559, 919, 350, 150);
}

// Shown one after the other while the earlier ones still slide, popups of different sizes
// stack with 10 free pixels between neighbours, each sliding from its own collapsed rectangle.
void PopupStackingTest::stack()
{
    QFETCH(QRect, available);
    QFETCH(QRect, first);

    QVERIFY(WorkArea::Set(available));
    const ScreenAreas areas { available, Screen };
    const QVector<QSize> sizes { QSize(350, 150), QSize(300, 100), QSize(200, 120) };
    const QVector<int> offsets { 0, 160, 270 };
    std::vector<std::unique_ptr<PopupUnderTest>> popups;
    for (int i = 0; i < sizes.size(); ++i) {
        popups.push_back(std::make_unique<PopupUnderTest>(sizes.at(i)));
        const QRect full = Place(available, sizes.at(i), offsets.at(i));
        popups.back()->popup->SmoothShow();
        QTRY_COMPARE_WITH_TIMEOUT(popups.back()->window->geometry(),
            CollapsedRectangle(full, DetectTaskbarEdge(areas)), SettleTimeout);
        driver->Step(400);
    }
    driver->Step(SlideDuration);

    QCOMPARE(popups.front()->window->geometry(), first);
    for (size_t i = 0; i < popups.size(); ++i) {
        const QRect full = Place(available, sizes.at(int(i)), offsets.at(int(i)));
        QTRY_COMPARE_WITH_TIMEOUT(popups.at(i)->window->geometry(), full, SettleTimeout);
        QVERIFY(available.contains(full));
        for (size_t j = 0; j < i; ++j)
            QVERIFY(!popups.at(j)->window->geometry().intersects(full));
    }
    // Neighbours: the free rows between them are the margin.
    QCOMPARE(
        FreeRowsBetween(popups.at(0)->window->geometry(), popups.at(1)->window->geometry()), 10);
    QCOMPARE(
        FreeRowsBetween(popups.at(1)->window->geometry(), popups.at(2)->window->geometry()), 10);

    // Each slides out into its own collapsed rectangle, and the others stay where they are.
    popups.at(1)->popup->SmoothHide();
    driver->Step(SlideDuration);
    QVERIFY(!popups.at(1)->window->isVisible());
    QCOMPARE(popups.at(0)->window->geometry(), first);
    QCOMPARE(popups.at(2)->window->geometry(), Place(available, sizes.at(2), offsets.at(2)));
}

void PopupStackingTest::nextPopupTakesTheGap_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("next");
    QTest::addColumn<int>("offset");

    // Of three popups at 0, 160 and 320 the lowest has left.
    QTest::newRow("bottom, fits") << BottomTaskbar << QSize(350, 100) << 0;
    QTest::newRow("bottom, taller than the gap") << BottomTaskbar << QSize(350, 151) << 480;
    QTest::newRow("top, fits") << TopTaskbar << QSize(350, 150) << 0;
    QTest::newRow("top, taller than the gap") << TopTaskbar << QSize(350, 200) << 480;
}

void PopupStackingTest::nextPopupTakesTheGap()
{
    QFETCH(QRect, available);
    QFETCH(QSize, next);
    QFETCH(int, offset);

    QVERIFY(WorkArea::Set(available));
    const QSize size(350, 150);
    std::vector<std::unique_ptr<PopupUnderTest>> popups;
    for (int i = 0; i < 3; ++i) {
        popups.push_back(std::make_unique<PopupUnderTest>(size));
        popups.back()->popup->SmoothShow();
    }
    driver->Step(SlideDuration);
    popups.front()->popup->SmoothHide();
    driver->Step(SlideDuration);
    QVERIFY(!popups.front()->window->isVisible());

    PopupUnderTest later(next);
    later.popup->SmoothShow();
    driver->Step(SlideDuration);
    QTRY_COMPARE_WITH_TIMEOUT(
        later.window->geometry(), Place(available, next, offset), SettleTimeout);
    // The ones above never moved.
    QCOMPARE(popups.at(1)->window->geometry(), Place(available, size, 160));
    QCOMPARE(popups.at(2)->window->geometry(), Place(available, size, 320));
}

// A popup shown again while on screen keeps its place if nothing took it, however much room
// opened nearer the corner; otherwise it chooses again.
void PopupStackingTest::showingAgainKeepsAFreePlace()
{
    QVERIFY(WorkArea::Set(BottomTaskbar));
    const QSize size(350, 150);
    PopupUnderTest lowest(size);
    PopupUnderTest middle(size);
    PopupUnderTest upper(size);
    lowest.popup->SmoothShow();
    middle.popup->SmoothShow();
    upper.popup->SmoothShow();
    driver->Step(SlideDuration);
    middle.popup->SmoothHide();
    driver->Step(SlideDuration);

    upper.popup->SmoothShow();
    driver->Step(SlideDuration);
    QTRY_COMPARE_WITH_TIMEOUT(
        upper.window->geometry(), Place(BottomTaskbar, size, 320), SettleTimeout);
    middle.popup->SmoothShow();
    driver->Step(SlideDuration);
    QTRY_COMPARE_WITH_TIMEOUT(
        middle.window->geometry(), Place(BottomTaskbar, size, 160), SettleTimeout);

    // The middle one's content grows into the upper one's place, which is no longer free.
    middle.content->setMinimumSize(350, 250);
    upper.popup->SmoothShow();
    driver->Step(SlideDuration);
    QTRY_COMPARE_WITH_TIMEOUT(
        upper.window->geometry(), Place(BottomTaskbar, size, 420), SettleTimeout);
}

// The offsets stay; the corner they count from is read afresh at the hide.
void PopupStackingTest::stackFollowsMovedTaskbar()
{
    QVERIFY(WorkArea::Set(BottomTaskbar));
    const QSize size(350, 150);
    PopupUnderTest lower(size);
    PopupUnderTest upper(size);
    lower.popup->SmoothShow();
    upper.popup->SmoothShow();
    driver->Step(SlideDuration);
    QTRY_COMPARE_WITH_TIMEOUT(upper.window->geometry(), QRect(1559, 719, 350, 150), SettleTimeout);

    QVERIFY(WorkArea::Set(TopTaskbar));
    lower.popup->SmoothHide();
    upper.popup->SmoothHide();
    QTRY_COMPARE_WITH_TIMEOUT(lower.window->geometry(), QRect(1559, 50, 350, 150), SettleTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(upper.window->geometry(), QRect(1559, 210, 350, 150), SettleTimeout);
    driver->Step(SlideDuration / 2);
    QTRY_COMPARE_WITH_TIMEOUT(upper.window->geometry(), QRect(1559, 210, 350, 75), SettleTimeout);
    driver->Step(SlideDuration / 2);
    QVERIFY(!lower.window->isVisible());
    QVERIFY(!upper.window->isVisible());
}

// A presenter's Show deletes its previous popup before the new one chooses: the replacement
// takes the freed place, also when the old popup goes only later because its content is
// inside the action that showed the new one.
void PopupStackingTest::replacementTakesTheFreedPlace()
{
    QVERIFY(WorkArea::Set(BottomTaskbar));
    const QRect lowest(1559, 879, 350, 150);
    const QRect above(1559, 719, 350, 150);
    std::shared_ptr<IPresenter> downloads
        = Factory::GetInstance().CreateNativePresenterOrCustomWithParams(0, 0, QString());
    std::shared_ptr<IPresenter> mail
        = Factory::GetInstance().CreateNativePresenterOrCustomWithParams(0, 0, QString());
    const auto windowOf = [](const std::shared_ptr<FakeNotification>& notification) {
        const QWidgetList windows = PopupLookup::Windows();
        for (QWidget* window : windows) {
            const QWidget* content = PopupLookup::Content(window);
            if (window->isVisible() && content
                && content->findChild<QWidget*>(QStringLiteral("title"))
                        ->property("text")
                        .toString()
                    == notification->title)
                return window;
        }
        return static_cast<QWidget*>(nullptr);
    };

    const auto first = std::make_shared<FakeNotification>(QStringLiteral("first"), QString());
    const auto second = std::make_shared<FakeNotification>(QStringLiteral("second"), QString());
    const auto third = std::make_shared<FakeNotification>(QStringLiteral("third"), QString());
    const auto fourth = std::make_shared<FakeNotification>(QStringLiteral("fourth"), QString());
    downloads->Show(first);
    mail->Show(second);
    driver->Step(SlideDuration);
    QTRY_COMPARE_WITH_TIMEOUT(windowOf(second)->geometry(), above, SettleTimeout);

    downloads->Show(third);
    driver->Step(SlideDuration);
    QTRY_COMPARE_WITH_TIMEOUT(windowOf(third)->geometry(), lowest, SettleTimeout);

    third->onLaunch = [&] {
        downloads->Show(fourth);
    };
    QTest::mouseClick(
        PopupLookup::LaunchButton(PopupLookup::Content(windowOf(third))), Qt::LeftButton);
    driver->Step(SlideDuration);
    QTRY_COMPARE_WITH_TIMEOUT(windowOf(fourth)->geometry(), lowest, SettleTimeout);
    QCOMPARE(windowOf(second)->geometry(), above);

    downloads.reset();
    mail.reset();
}

QTEST_MAIN(PopupStackingTest)
#include "tst_popupstacking.moc"
