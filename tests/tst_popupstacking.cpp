// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ExpectedPlacement.h"
#include "FakeNotification.h"
#include "PopupConstants.h"
#include "PopupLookup.h"
#include "PopupUnderTest.h"
#include "ScreenConstants.h"
#include "TestAnimationDriver.h"
#include "WorkArea.h"

#include <Nuvalet/NotificationPopup.h>
#include <Nuvalet/PresenterFactory.h>

#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

// Several popups on the screen at once, on a real X server whose work area plays the taskbar.

using ExpectedPlacement::AsShown;
using PopupConstants::SlideDuration;
using namespace ScreenConstants;
using Tarkel::Nuvalet::IPresenter;
using Tarkel::Nuvalet::NotificationPopup;
using Tarkel::Nuvalet::Presenter::Factory;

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
    TestAnimationDriver driver;
};

void PopupStackingTest::initTestCase()
{
    WorkArea::RequireTestScreen();
}

void PopupStackingTest::cleanupTestCase()
{
    WorkArea::Restore();
}

void PopupStackingTest::cleanup()
{
    TestAnimationDriver::FlushPostedEvents();
    QVERIFY(PopupLookup::Windows().isEmpty());
}

void PopupStackingTest::stack_data()
{
    ExpectedPlacement::AddThreeStackedPopupsRows();
}

// Shown one after the other while the earlier ones still slide, popups of different sizes
// stack with 10 free pixels between neighbours, each sliding from its own collapsed rectangle.
void PopupStackingTest::stack()
{
    QFETCH(QRect, available);
    QFETCH(QVector<QRect>, places);
    QFETCH(QVector<QRect>, collapsed);

    QVERIFY(WorkArea::Set(available));
    std::vector<std::unique_ptr<PopupUnderTest>> popups;
    for (int i = 0; i < places.size(); ++i) {
        popups.push_back(std::make_unique<PopupUnderTest>(places.at(i).size()));
        popups.back()->popup->SmoothShow();
        QTRY_COMPARE_WITH_TIMEOUT(
            popups.back()->window->geometry(), AsShown(collapsed.at(i)), SettleTimeout);
        driver.Step(400);
    }
    driver.Step(SlideDuration);
    for (int i = 0; i < places.size(); ++i)
        QTRY_COMPARE_WITH_TIMEOUT(popups.at(i)->window->geometry(), places.at(i), SettleTimeout);

    // Each slides out into its own collapsed rectangle, and the others stay where they are.
    popups.at(1)->popup->SmoothHide();
    QTRY_COMPARE_WITH_TIMEOUT(popups.at(1)->window->geometry(), places.at(1), SettleTimeout);
    driver.Step(SlideDuration);
    QVERIFY(!popups.at(1)->window->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(
        popups.at(1)->window->geometry(), AsShown(collapsed.at(1)), SettleTimeout);
    QCOMPARE(popups.at(0)->window->geometry(), places.at(0));
    QCOMPARE(popups.at(2)->window->geometry(), places.at(2));
}

void PopupStackingTest::nextPopupTakesTheGap_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("next");
    QTest::addColumn<QRect>("middle");
    QTest::addColumn<QRect>("upper");

    // Of three 350x150 popups the one in the corner has left: the next one takes the corner
    // if it fits in the gap, else the first place past the upper one.
    QTest::newRow("bottom, fits") << BottomTaskbar << QRect(1559, 929, 350, 100)
                                  << QRect(1559, 719, 350, 150) << QRect(1559, 559, 350, 150);
    QTest::newRow("bottom, taller than the gap")
        << BottomTaskbar << QRect(1559, 398, 350, 151) << QRect(1559, 719, 350, 150)
        << QRect(1559, 559, 350, 150);
    QTest::newRow("top, fits") << TopTaskbar << QRect(1559, 50, 350, 150)
                               << QRect(1559, 210, 350, 150) << QRect(1559, 370, 350, 150);
    QTest::newRow("top, taller than the gap")
        << TopTaskbar << QRect(1559, 530, 350, 200) << QRect(1559, 210, 350, 150)
        << QRect(1559, 370, 350, 150);
}

void PopupStackingTest::nextPopupTakesTheGap()
{
    QFETCH(QRect, available);
    QFETCH(QRect, next);
    QFETCH(QRect, middle);
    QFETCH(QRect, upper);

    QVERIFY(WorkArea::Set(available));
    std::vector<std::unique_ptr<PopupUnderTest>> popups;
    for (int i = 0; i < 3; ++i) {
        popups.push_back(std::make_unique<PopupUnderTest>(QSize(350, 150)));
        popups.back()->popup->SmoothShow();
    }
    driver.Step(SlideDuration);
    popups.front()->popup->SmoothHide();
    driver.Step(SlideDuration);
    QVERIFY(!popups.front()->window->isVisible());

    PopupUnderTest later(next.size());
    later.popup->SmoothShow();
    driver.Step(SlideDuration);
    QTRY_COMPARE_WITH_TIMEOUT(later.window->geometry(), next, SettleTimeout);
    // The ones above never moved.
    QCOMPARE(popups.at(1)->window->geometry(), middle);
    QCOMPARE(popups.at(2)->window->geometry(), upper);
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
    driver.Step(SlideDuration);
    middle.popup->SmoothHide();
    driver.Step(SlideDuration);

    upper.popup->SmoothShow();
    driver.Step(SlideDuration);
    QTRY_COMPARE_WITH_TIMEOUT(upper.window->geometry(), QRect(1559, 559, 350, 150), SettleTimeout);
    middle.popup->SmoothShow();
    driver.Step(SlideDuration);
    QTRY_COMPARE_WITH_TIMEOUT(middle.window->geometry(), QRect(1559, 719, 350, 150), SettleTimeout);

    // The middle one's content grows into the upper one's place, which is no longer free: the
    // upper one goes 10 free rows past the middle one's 250 rows, 100 more than before.
    middle.content->setMinimumSize(350, 250);
    upper.popup->SmoothShow();
    driver.Step(SlideDuration);
    QTRY_COMPARE_WITH_TIMEOUT(upper.window->geometry(), QRect(1559, 459, 350, 150), SettleTimeout);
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
    driver.Step(SlideDuration);
    QTRY_COMPARE_WITH_TIMEOUT(upper.window->geometry(), QRect(1559, 719, 350, 150), SettleTimeout);

    QVERIFY(WorkArea::Set(TopTaskbar));
    lower.popup->SmoothHide();
    upper.popup->SmoothHide();
    QTRY_COMPARE_WITH_TIMEOUT(lower.window->geometry(), QRect(1559, 50, 350, 150), SettleTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(upper.window->geometry(), QRect(1559, 210, 350, 150), SettleTimeout);
    driver.Step(SlideDuration / 2);
    QTRY_COMPARE_WITH_TIMEOUT(upper.window->geometry(), QRect(1559, 210, 350, 75), SettleTimeout);
    driver.Step(SlideDuration / 2);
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
    driver.Step(SlideDuration);
    QTRY_COMPARE_WITH_TIMEOUT(windowOf(second)->geometry(), above, SettleTimeout);

    downloads->Show(third);
    driver.Step(SlideDuration);
    QTRY_COMPARE_WITH_TIMEOUT(windowOf(third)->geometry(), lowest, SettleTimeout);

    third->onLaunch = [&] {
        downloads->Show(fourth);
    };
    QTest::mouseClick(
        PopupLookup::LaunchButton(PopupLookup::Content(windowOf(third))), Qt::LeftButton);
    driver.Step(SlideDuration);
    QTRY_COMPARE_WITH_TIMEOUT(windowOf(fourth)->geometry(), lowest, SettleTimeout);
    QCOMPARE(windowOf(second)->geometry(), above);

    downloads.reset();
    mail.reset();
}

QTEST_MAIN(PopupStackingTest)
#include "tst_popupstacking.moc"
