// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ExpectedPlacement.h"
#include "FakeNotification.h"
#include "PopupConstants.h"
#include "PopupLookup.h"
#include "TestAnimationDriver.h"

#include <Nuvalet/IPresenter.h>
#include <Nuvalet/PresenterFactory.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVariantAnimation>

#include <array>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

using ExpectedPlacement::FullRectangle;
using PopupConstants::Margin;
using PopupConstants::SlideDuration;
using Tarkel::Nuvalet::INotification;
using Tarkel::Nuvalet::IPresenter;
using Tarkel::Nuvalet::Presenter::Factory;

namespace {

// Short enough to wait for in real time. The contrast is far enough above it that
// QTimer's coarse rounding (5 %) cannot swap the two.
constexpr int ShortTimeout = 100;
// At a rounding error of 5 % a timer of 100 fires by 105 and one of 150 not before 142.5, so the
// shorter one still comes first.
constexpr int ContrastTimeout = 150;
// Long enough to be still running when a ContrastTimeout countdown ends, which tells a popup that
// kept the long timeout from one that got the short one.
constexpr int LongTimeout = 5000;

// The stages of a popup's life that BringTo can drive to. Hidden means that the slide out has
// finished: the window is invisible but still exists until its presenter replaces it or goes.
enum class PopupState
{
    SlidingIn,
    OnScreen,
    SlidingOut,
    Hidden
};
// The ways a user can set off a notification's action. BodyPress has the whole content as its
// target and is used only with the flexible widget.
enum class Trigger
{
    LaunchButton,
    RemindButton,
    BodyPress
};
/**
 * Makes what a host does from inside a notification's action: from its presenter, the
 * notification shown and another one. Only a hook that drops the presenter holds it, and so
 * the notification that holds the hook.
 */
using HostAction = std::function<std::function<void()>(const std::shared_ptr<IPresenter>& presenter,
    const std::weak_ptr<FakeNotification>& shown,
    const std::shared_ptr<FakeNotification>& another)>;
/**
 * Does what comes before a presenter shows @p shown, and gives the notification to hide
 * while it is shown, one that is not shown.
 */
using NotShown = std::function<std::shared_ptr<INotification>(IPresenter& presenter,
    const std::shared_ptr<FakeNotification>& shown,
    const std::shared_ptr<FakeNotification>& other)>;

// Only for popups of the standard widget, which has a size of its own: a flexible
// widget without a style sheet is 0 by 0 and collapses to the same empty rectangle.
bool IsSlidingOut(QWidget* popup)
{
    // The direction is read from the end points: a slide in ends at the full rectangle, a slide
    // out at an empty one. If both ends are empty the direction cannot be told, and the answer is
    // false.
    const QVariantAnimation* slide = PopupLookup::RunningSlide(popup);
    return slide && slide->endValue().toRect().isEmpty() && !slide->startValue().toRect().isEmpty();
}

// Shows the notification and returns the one popup that this made, or null.
QWidget* ShowPopup(IPresenter& presenter, const std::shared_ptr<INotification>& notification)
{
    // The new popup is found by comparing the windows before and after Show, so popups of other
    // presenters may be on the screen meanwhile.
    const QWidgetList before = PopupLookup::Windows();
    presenter.Show(notification);
    QWidget* made = nullptr;
    const QWidgetList after = PopupLookup::Windows();
    for (QWidget* popup : after) {
        if (before.contains(popup))
            continue;
        // With two new windows there is no telling which one the caller meant. Null makes the
        // caller's QVERIFY fail instead of letting it test an arbitrary one.
        if (made)
            return nullptr;
        made = popup;
    }
    return made;
}

// Shows a popup whose countdown is a little longer than ShortTimeout and waits until it
// starts to slide out: by then every ShortTimeout countdown started earlier has expired,
// and every countdown of LongTimeout has not.
bool ContrastCountdownElapsed()
{
    // The presenter is local, so its popup goes with it on return and does not turn up in the
    // window lists that the callers check afterwards.
    const auto contrast = Factory::GetInstance().CreateNativePresenterOrCustomWithParams(
        ContrastTimeout, 0, QString());
    // A QPointer, because the wait below runs the event loop and the popup could be deleted during
    // it; the predicate tests it again on each call.
    const QPointer<QWidget> popup = ShowPopup(*contrast, std::make_shared<FakeNotification>());
    // The 5000 is only the limit after which the wait fails; normally it ends after about
    // ContrastTimeout. No animation step is made here, as it is enough that the slide out has
    // begun.
    return popup && QTest::qWaitFor([&] { return popup && IsSlidingOut(popup); }, 5000);
}

// The button or widget the user presses for the trigger.
QWidget* TriggerWidget(QWidget* popup, Trigger trigger)
{
    // Looked up afresh from the popup, because the content belongs to one popup and a replacement
    // has its own. Null is passed on for the caller to check.
    QWidget* content = PopupLookup::Content(popup);
    if (!content)
        return nullptr;
    switch (trigger) {
    case Trigger::BodyPress:
        return content;
    case Trigger::RemindButton:
        return PopupLookup::RemindButton(content);
    case Trigger::LaunchButton:
        return PopupLookup::LaunchButton(content);
    }
    // Reached only with a value outside the enumeration. The switch has no default, so that a
    // compiler can warn when a new trigger is not handled.
    return nullptr;
}

} // namespace

// QTest::addColumn and QFETCH need these types registered as meta types. The macro specialises a
// Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(PopupState)
Q_DECLARE_METATYPE(Trigger)
Q_DECLARE_METATYPE(HostAction)
Q_DECLARE_METATYPE(NotShown)

class PresenterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs first: it must make the process's first IsSupported calls.
    void isSupportedFirstCallFromThreads();

    // Qt Test calls this after each test function, and for a data-driven one after each row, so a
    // popup left over is blamed on the row that left it.
    void cleanup();

    // A slot whose name ends in _data fills the table for the slot without that ending, which then
    // runs once for each row.
    void factoryTable_data();
    void factoryTable();
    void presentersAreIndependent();
    void nativePresenterIsNeverAvailable();
    void isSupported_data();
    void isSupported();

    void showReplacesThePopupAtOnce_data();
    void showReplacesThePopupAtOnce();
    void showWithoutNotificationIsIgnored();
    void hideOfAnotherNotificationDoesNothing_data();
    void hideOfAnotherNotificationDoesNothing();
    void shownPopupKeepsItsTimeout_data();
    void shownPopupKeepsItsTimeout();
    void notificationReferences();
    void destroyingThePresenterRemovesThePopup_data();
    void destroyingThePresenterRemovesThePopup();

    void reentrantAction_data();
    void reentrantAction();

private:
    // Drives a popup that was just shown, and whose slide in has not been stepped yet, to the
    // given state. The notification must be the one that the presenter shows, or Hide does
    // nothing. Failures are not returned: callers have to ask QTest::currentTestFailed().
    void BringTo(PopupState state, IPresenter& presenter,
        const std::shared_ptr<INotification>& notification, QWidget* popup);

    // Shared by all tests. Slides are advanced by calls of Step instead of by waiting, which makes
    // "half way through a slide" a state that a test can reach reliably.
    TestAnimationDriver driver;
};

void PresenterTest::BringTo(PopupState state, IPresenter& presenter,
    const std::shared_ptr<INotification>& notification, QWidget* popup)
{
    switch (state) {
    case PopupState::SlidingIn:
        // Half the duration leaves the slide running, which the next line confirms.
        driver.Step(SlideDuration / 2);
        QVERIFY(PopupLookup::RunningSlide(popup));
        break;
    case PopupState::OnScreen:
        driver.Step(SlideDuration);
        QVERIFY(!PopupLookup::RunningSlide(popup));
        break;
    case PopupState::SlidingOut:
        // The popup first slides in completely, so that Hide starts from the full rectangle; the
        // half step after it then stops in the middle of the way out.
        driver.Step(SlideDuration);
        presenter.Hide(notification);
        driver.Step(SlideDuration / 2);
        QVERIFY(PopupLookup::RunningSlide(popup));
        break;
    case PopupState::Hidden:
        driver.Step(SlideDuration);
        presenter.Hide(notification);
        driver.Step(SlideDuration);
        break;
    }
    // A popup that is sliding out still counts as visible; it becomes invisible only when the
    // slide has ended.
    QCOMPARE(popup->isVisible(), state != PopupState::Hidden);
}

void PresenterTest::isSupportedFirstCallFromThreads()
{
    constexpr int ThreadCount = 8;
    // Both vectors get their full size before any thread starts. Each thread writes only the
    // elements at its own index, so nothing is reallocated and no lock is needed.
    std::vector<std::shared_ptr<IPresenter>> presenters(ThreadCount);
    std::vector<std::array<bool, 3>> answers(ThreadCount);
    std::atomic<int> ready { 0 };
    // The gate that lets the threads go together, so that their first IsSupported calls overlap as
    // closely as possible. Without it the first thread could be done before the last one starts.
    std::atomic<bool> go { false };
    std::vector<std::thread> threads;
    for (int i = 0; i < ThreadCount; ++i) {
        // The index is captured by value because the loop goes on changing it. Everything else is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            // Creating a presenter makes no Qt object, so it may happen on any thread.
            presenters[i] = Factory::GetInstance().CreateNativePresenterOrCustomWithParams(
                0, i % 2, QStringLiteral("threaded"));
            // Counted only after the presenter exists, so creating presenters is over in every
            // thread when the gate opens and the calls that race are those of IsSupported. With i
            // % 2 as flags, four presenters are standard and four flexible.
            ++ready;
            while (!go)
                std::this_thread::yield();
            IPresenter& presenter = *presenters[i];
            answers[i]
                = { presenter.IsSupported(0), presenter.IsSupported(1), presenter.IsSupported(-1) };
        });
    }
    while (ready < ThreadCount)
        std::this_thread::yield();
    go = true;
    // Joining makes the threads' writes visible here. It also has to come before any check: a
    // failing QVERIFY returns from the function, and destroying a thread that is still joinable
    // would terminate the process.
    for (std::thread& thread : threads)
        thread.join();

    for (int i = 0; i < ThreadCount; ++i) {
        QVERIFY(presenters[i]);
        QCOMPARE(answers[i][0], true);
        QCOMPARE(answers[i][1], false);
        QCOMPARE(answers[i][2], false);
    }
}

void PresenterTest::cleanup()
{
    // Every popup must go with its presenter, or with the event loop when it was let go
    // from inside an action.
    TestAnimationDriver::FlushPostedEvents();
    // Taken after the posted deletions have run, so a popup that was merely waiting to be deleted
    // is not counted as left over.
    const QWidgetList left = PopupLookup::Windows();
    // Deleted so that one fault fails one test, not every later one.
    qDeleteAll(left);
    // qDeleteAll deletes the windows but leaves the list as it was, so the list still tells
    // whether there were any. Its pointers are dangling by now and must not be used.
    QVERIFY(left.isEmpty());
}

void PresenterTest::factoryTable_data()
{
    // Where this is true, the test calls CreatePresenter with the name alone, and the timeout and
    // flags of the row are not passed on.
    QTest::addColumn<bool>("viaCreatePresenter");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("widgetClass");
    QTest::addColumn<QString>("objectName");
    // True exactly in the rows with ShortTimeout, the only countdown here that runs out before the
    // contrast popup's.
    QTest::addColumn<bool>("hidesItself");

    const QByteArray standard(PopupLookup::StandardContentClass);
    const QByteArray flexible(PopupLookup::FlexibleContentClass);
    // The standard widget has this object name whatever name was asked for, while the flexible one
    // takes the name it is given, even an empty one.
    const QString standardName = QStringLiteral("NotificationWidget");
    const QString custom = QStringLiteral("customPopup");

    // CreatePresenter gives timeout 0: "hides itself" false proves only that it did not
    // get the short timeout; the rows below prove that the timeout reaches the popup.
    QTest::newRow("CreatePresenter, a name")
        << true << 0 << 0 << custom << standard << standardName << false;
    QTest::newRow("CreatePresenter, empty name")
        << true << 0 << 0 << QString() << standard << standardName << false;
    QTest::newRow("timeout 5000, flags 1, a name")
        << false << LongTimeout << 1 << custom << flexible << custom << false;
    QTest::newRow("short timeout, flags 1")
        << false << ShortTimeout << 1 << custom << flexible << custom << true;
    QTest::newRow("short timeout, flags 0, name unused")
        << false << ShortTimeout << 0 << custom << standard << standardName << true;
    QTest::newRow("flags 2 is standard")
        << false << ShortTimeout << 2 << custom << standard << standardName << true;
    // With the rows around it this shows that the lowest bit of the flags decides: it is set in 1
    // and -1, which give the flexible widget, and clear in 0 and 2, which give the standard one.
    QTest::newRow("flags -1 is flexible")
        << false << ShortTimeout << -1 << custom << flexible << custom << true;
    QTest::newRow("timeout 0, flags 1, empty name")
        << false << 0 << 1 << QString() << flexible << QString() << false;
    QTest::newRow("timeout 10000, flags 0")
        << false << 10000 << 0 << custom << standard << standardName << false;
    // If the sign were dropped, this would be a timeout of 100 and the popup would slide out
    // during the wait.
    QTest::newRow("negative timeout never hides")
        << false << -ShortTimeout << 0 << QString() << standard << standardName << false;
}

void PresenterTest::factoryTable()
{
    QFETCH(bool, viaCreatePresenter);
    QFETCH(int, timeout);
    QFETCH(int, flags);
    QFETCH(QString, name);
    QFETCH(QByteArray, widgetClass);
    QFETCH(QString, objectName);
    QFETCH(bool, hidesItself);

    Factory& factory = Factory::GetInstance();
    const auto presenter = viaCreatePresenter
        ? factory.CreatePresenter(name)
        : factory.CreateNativePresenterOrCustomWithParams(timeout, flags, name);
    QVERIFY(presenter);
    // The factory keeps no reference of its own, so a test destroys a presenter, and with it the
    // popup, by resetting its only pointer.
    QCOMPARE(presenter.use_count(), 1);

    const auto notification = std::make_shared<FakeNotification>();
    const QPointer<QWidget> popup = ShowPopup(*presenter, notification);
    QVERIFY(popup);
    const QWidget* content = PopupLookup::Content(popup);
    QVERIFY(content);
    QCOMPARE(QByteArray(content->metaObject()->className()), widgetClass);
    QCOMPARE(content->objectName(), objectName);

    // The slide in must be over before the countdown is judged, or it would be taken for the slide
    // out.
    driver.Step(SlideDuration);
    QVERIFY(popup->isVisible());
    QVERIFY(!PopupLookup::RunningSlide(popup));

    // Slid in, the popup animates again only if its countdown made it slide out.
    QVERIFY(ContrastCountdownElapsed());
    // This asks for any running slide and not for IsSlidingOut, which cannot recognise the
    // flexible widget: without a style sheet it is 0 by 0, and both ends of its slide are empty.
    QCOMPARE(PopupLookup::RunningSlide(popup) != nullptr, hidesItself);
    driver.Step(SlideDuration);
    // A popup that timed out is hidden and not deleted; it stays until its presenter shows another
    // or is destroyed.
    QVERIFY(popup);
    QCOMPARE(popup->isVisible(), !hidesItself);
}

void PresenterTest::presentersAreIndependent()
{
    Factory& factory = Factory::GetInstance();
    const auto first = factory.CreatePresenter(QString());
    auto second = factory.CreatePresenter(QString());
    QVERIFY(first.get() != second.get());

    const auto a = std::make_shared<FakeNotification>();
    const auto b = std::make_shared<FakeNotification>();
    const auto c = std::make_shared<FakeNotification>();
    const QPointer<QWidget> firstPopup = ShowPopup(*first, a);
    QVERIFY(firstPopup);
    second->Show(b);
    second->Show(c);
    // The hides are crossed on purpose: each presenter is asked to hide the notification that the
    // other one shows. If the two shared any record of what is shown, one of the popups would
    // start to slide out.
    second->Hide(a);
    first->Hide(c);
    driver.Step(SlideDuration);
    QVERIFY(firstPopup);
    QVERIFY(firstPopup->isVisible());
    QVERIFY(!PopupLookup::RunningSlide(firstPopup));
    // The popups for a and c. The one for b went when its presenter showed c.
    QCOMPARE(PopupLookup::Windows().size(), 2);

    second.reset();
    QCOMPARE(PopupLookup::Windows(), QWidgetList { firstPopup.data() });
    QVERIFY(firstPopup->isVisible());
    // The references of the test, the first presenter and its content widget: destroying the
    // second presenter released none of them.
    QCOMPARE(a.use_count(), 3);
}

void PresenterTest::nativePresenterIsNeverAvailable()
{
    Factory& factory = Factory::GetInstance();
    // Asked repeatedly, so that an answer that changes after the first call would be noticed.
    for (int call = 0; call < 3; ++call)
        QVERIFY(!factory.CreateNativePresenter());
}

void PresenterTest::isSupported_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("supported");

    // Code 0 is supported and 1 and -1 are not, whichever widget the flags choose.
    QTest::newRow("standard, 0") << 0 << 0 << true;
    QTest::newRow("standard, 1") << 0 << 1 << false;
    QTest::newRow("standard, -1") << 0 << -1 << false;
    QTest::newRow("flexible, 0") << 1 << 0 << true;
    QTest::newRow("flexible, 1") << 1 << 1 << false;
    QTest::newRow("flexible, -1") << 1 << -1 << false;
}

void PresenterTest::isSupported()
{
    QFETCH(int, flags);
    QFETCH(int, code);
    QFETCH(bool, supported);

    const auto presenter
        = Factory::GetInstance().CreateNativePresenterOrCustomWithParams(0, flags, QString());
    QCOMPARE(presenter->IsSupported(code), supported);
    // Asking changes nothing, with or without a popup.
    presenter->Show(std::make_shared<FakeNotification>());
    QCOMPARE(presenter->IsSupported(code), supported);
}

void PresenterTest::showReplacesThePopupAtOnce_data()
{
    // The table of destroyingThePresenterRemovesThePopup is filled by this function too, so a
    // change to the column or the rows affects both tests.
    QTest::addColumn<PopupState>("state");

    QTest::newRow("previous sliding in") << PopupState::SlidingIn;
    QTest::newRow("previous on screen") << PopupState::OnScreen;
    QTest::newRow("previous sliding out") << PopupState::SlidingOut;
    QTest::newRow("previous hidden") << PopupState::Hidden;
}

void PresenterTest::showReplacesThePopupAtOnce()
{
    QFETCH(PopupState, state);

    const auto presenter = Factory::GetInstance().CreatePresenter(QString());
    const auto notification = std::make_shared<FakeNotification>();
    const QPointer<QWidget> first = ShowPopup(*presenter, notification);
    QVERIFY(first);
    BringTo(state, *presenter, notification, first);
    // A QVERIFY that fails inside BringTo returns only from BringTo. Without this check the test
    // would carry on with a popup in the wrong state.
    if (QTest::currentTestFailed())
        return;

    const QPointer<QWidget> second = ShowPopup(*presenter, notification);
    QVERIFY(second);
    // No event loop has run since Show, so the QPointer is null only if Show itself deleted the
    // old popup instead of posting the deletion.
    QVERIFY(!first);
    QCOMPARE(PopupLookup::Windows(), QWidgetList { second.data() });
    QVERIFY(second->isVisible());
    // Each Show built a widget of its own, which read the notification once.
    QCOMPARE(notification->calls.Queries(), 10);
    // The references of the test, the presenter and the second content. A fourth would mean that
    // the first content is still alive.
    QCOMPARE(notification.use_count(), 3);

    driver.Step(SlideDuration);
    presenter->Hide(notification);
    QVERIFY(second->isVisible());
    QVERIFY(IsSlidingOut(second));
    driver.Step(SlideDuration);
    QVERIFY(second);
    QVERIFY(!second->isVisible());
}

void PresenterTest::showWithoutNotificationIsIgnored()
{
    const auto presenter = Factory::GetInstance().CreatePresenter(QString());
    presenter->Show({});
    QVERIFY(PopupLookup::Windows().isEmpty());

    const auto notification = std::make_shared<FakeNotification>();
    const QPointer<QWidget> popup = ShowPopup(*presenter, notification);
    QVERIFY(popup);
    driver.Step(SlideDuration);
    // With a popup on the screen an empty pointer must neither replace nor hide it, nor make the
    // presenter forget what it shows.
    presenter->Show({});
    QCOMPARE(PopupLookup::Windows(), QWidgetList { popup.data() });
    QVERIFY(popup->isVisible());
    QVERIFY(!PopupLookup::RunningSlide(popup));
    QCOMPARE(notification.use_count(), 3);

    // Still the notification shown.
    presenter->Hide(notification);
    QVERIFY(IsSlidingOut(popup));
}

void PresenterTest::hideOfAnotherNotificationDoesNothing_data()
{
    QTest::addColumn<NotShown>("notShown");
    // How many popups the row's function leaves behind: one if it showed the other notification,
    // else none.
    QTest::addColumn<int>("popupsBefore");

    QTest::newRow("before any Show, then an empty pointer") << NotShown(
        [](IPresenter& presenter, const std::shared_ptr<FakeNotification>& shown,
            const std::shared_ptr<FakeNotification>&) {
            presenter.Hide(shown);
            return std::shared_ptr<INotification>();
        }) << 0;
    QTest::newRow("empty pointer") << NotShown(
        [](IPresenter&, const std::shared_ptr<FakeNotification>&,
            const std::shared_ptr<FakeNotification>&) { return std::shared_ptr<INotification>(); })
                                   << 0;
    // Both notifications are built with the same default arguments, so only their identity
    // differs: Hide must compare the objects and not their texts.
    QTest::newRow("twin with the same texts") << NotShown(
        [](IPresenter&, const std::shared_ptr<FakeNotification>&,
            const std::shared_ptr<FakeNotification>& other) {
            return std::shared_ptr<INotification>(other);
        }) << 0;
    QTest::newRow("previously shown") << NotShown(
        [](IPresenter& presenter, const std::shared_ptr<FakeNotification>&,
            const std::shared_ptr<FakeNotification>& other) {
            presenter.Show(other);
            return std::shared_ptr<INotification>(other);
        }) << 1;
}

void PresenterTest::hideOfAnotherNotificationDoesNothing()
{
    QFETCH(NotShown, notShown);
    QFETCH(int, popupsBefore);

    const auto presenter = Factory::GetInstance().CreatePresenter(QString());
    const auto shown = std::make_shared<FakeNotification>();
    const auto other = std::make_shared<FakeNotification>();
    // Runs before the notification under test is shown, so that a row can call Hide on a presenter
    // without a popup or let it show something else first.
    const std::shared_ptr<INotification> argument = notShown(*presenter, shown, other);
    QCOMPARE(PopupLookup::Windows().size(), popupsBefore);
    const QPointer<QWidget> popup = ShowPopup(*presenter, shown);
    QVERIFY(popup);
    driver.Step(SlideDuration);

    presenter->Hide(argument);
    QVERIFY(!PopupLookup::RunningSlide(popup));
    driver.Step(SlideDuration);
    QCOMPARE(PopupLookup::Windows(), QWidgetList { popup.data() });
    QVERIFY(popup->isVisible());

    // The ignored Hide must not have used up or blocked the real one: the notification shown can
    // still be hidden.
    presenter->Hide(shown);
    QVERIFY(IsSlidingOut(popup));
    driver.Step(SlideDuration);
    QVERIFY(popup);
    QVERIFY(!popup->isVisible());
}

void PresenterTest::shownPopupKeepsItsTimeout_data()
{
    QTest::addColumn<int>("initial");
    QTest::addColumn<int>("later");

    QTest::newRow("shortened") << LongTimeout << ShortTimeout;
    QTest::newRow("lengthened") << ShortTimeout << LongTimeout;
    QTest::newRow("switched off") << ShortTimeout << 0;
}

void PresenterTest::shownPopupKeepsItsTimeout()
{
    QFETCH(int, initial);
    QFETCH(int, later);

    const auto presenter
        = Factory::GetInstance().CreateNativePresenterOrCustomWithParams(initial, 0, QString());
    const QPointer<QWidget> first = ShowPopup(*presenter, std::make_shared<FakeNotification>());
    QVERIFY(first);
    driver.Step(SlideDuration);
    // Set while the first popup's countdown may already be running. That popup must go by the
    // initial value, and only the next one by the later value.
    presenter->SetAutoHideTimeout(later);
    QVERIFY(ContrastCountdownElapsed());
    QCOMPARE(IsSlidingOut(first), initial == ShortTimeout);

    const QPointer<QWidget> second = ShowPopup(*presenter, std::make_shared<FakeNotification>());
    QVERIFY(second);
    driver.Step(SlideDuration);
    QVERIFY(ContrastCountdownElapsed());
    // In the row "shortened" (5000, then 100) the first popup stays and this one slides out. In
    // "switched off" (100, then 0) the first slides out and this one stays.
    QCOMPARE(IsSlidingOut(second), later == ShortTimeout);
}

void PresenterTest::notificationReferences()
{
    auto presenter = Factory::GetInstance().CreatePresenter(QString());
    const auto a = std::make_shared<FakeNotification>();
    const auto b = std::make_shared<FakeNotification>();

    const QPointer<QWidget> popup = ShowPopup(*presenter, a);
    QVERIFY(popup);
    // The host's, the presenter's and the content widget's.
    QCOMPARE(a.use_count(), 3);
    driver.Step(SlideDuration);
    presenter->Hide(a);
    driver.Step(SlideDuration);
    QVERIFY(popup);
    QVERIFY(!popup->isVisible());
    // Hiding releases nothing: the presenter and the hidden popup's content keep their references
    // until the next Show or the presenter's end.
    QCOMPARE(a.use_count(), 3);

    presenter->Show(b);
    QCOMPARE(a.use_count(), 1);
    QCOMPARE(b.use_count(), 3);

    presenter.reset();
    QCOMPARE(b.use_count(), 1);
}

void PresenterTest::destroyingThePresenterRemovesThePopup_data()
{
    showReplacesThePopupAtOnce_data();
}

void PresenterTest::destroyingThePresenterRemovesThePopup()
{
    QFETCH(PopupState, state);

    auto presenter = Factory::GetInstance().CreatePresenter(QString());
    const auto notification = std::make_shared<FakeNotification>();
    const QPointer<QWidget> popup = ShowPopup(*presenter, notification);
    QVERIFY(popup);
    BringTo(state, *presenter, notification, popup);
    if (QTest::currentTestFailed())
        return;

    // The presenter held the popup, and the popup's content held the notification, so this one
    // reset must release both at once, in whichever state the popup is.
    presenter.reset();
    QVERIFY(!popup);
    QVERIFY(PopupLookup::Windows().isEmpty());
    QCOMPARE(notification.use_count(), 1);
    // The slide that ran went with the popup.
    driver.Step(SlideDuration);
}

void PresenterTest::reentrantAction_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<int>("launches");
    QTest::addColumn<HostAction>("action");
    QTest::addColumn<bool>("dropsPresenter");
    QTest::addColumn<bool>("dropsNotification");
    // What follows the click: whether the clicked popup is still on screen, sliding out;
    // whether a replacement shows for the other notification; whether the clicked popup
    // outlives the event loop; how many popups are left then, and how many references to
    // the clicked and the other notification.
    QTest::addColumn<bool>("slidesOut");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<int>("popupsLeft");
    // The type is long because use_count returns long and QCOMPARE wants the same type on both
    // sides.
    QTest::addColumn<long>("references");
    QTest::addColumn<long>("otherReferences");

    const struct
    {
        const char* name;
        int flags;
        Trigger trigger;
        int launches; // else it reminds later
    } triggers[] = {
        { "standard launch button", 0, Trigger::LaunchButton, 1 },
        { "standard remind button", 0, Trigger::RemindButton, 0 },
        { "flexible launch button", 1, Trigger::LaunchButton, 1 },
        { "flexible remind button", 1, Trigger::RemindButton, 0 },
        { "flexible left press", 1, Trigger::BodyPress, 1 },
    };
    const HostAction showAnother = [](const std::shared_ptr<IPresenter>& presenter,
                                       const std::weak_ptr<FakeNotification>&,
                                       const std::shared_ptr<FakeNotification>& another) {
        // The presenter is captured as a plain pointer, since an owning one would make a cycle
        // through the notification that holds this hook. The other notification is captured by
        // reference: it is a local of the test that outlives the click, and a copy would add one
        // to the count that the test compares.
        return std::function<void()>([host = presenter.get(), &another] { host->Show(another); });
    };
    const HostAction hideShown = [](const std::shared_ptr<IPresenter>& presenter,
                                     const std::weak_ptr<FakeNotification>& shown,
                                     const std::shared_ptr<FakeNotification>&) {
        // The notification owns this hook, so a strong reference to it in here would keep it alive
        // for good. It is locked only for the length of the call.
        return std::function<void()>([host = presenter.get(), shown] { host->Hide(shown.lock()); });
    };
    const HostAction dropPresenter
        = [](const std::shared_ptr<IPresenter>& presenter, const std::weak_ptr<FakeNotification>&,
              const std::shared_ptr<FakeNotification>&) {
              // The hook owns the presenter. When the test has let go of its own pointer, this
              // reset destroys the presenter while the click on its popup is still being handled.
              // The lambda is mutable because it changes its captured copy.
              return std::function<void()>([held = presenter]() mutable { held.reset(); });
          };
    // While its popup lives, the presenter and the content hold the notification beside the
    // test: 3 references; once the popup is gone, the test's alone.
    const struct
    {
        const char* name;
        HostAction action;
        bool dropsPresenter;
        bool dropsNotification;
        bool slidesOut;
        bool replaced;
        bool kept;
        // The neighbour's popup is included, which is why 1 remains after the presenter is
        // dropped. When another is shown, 2 means the replacement and the neighbour; when the
        // shown one is hidden, 2 means the clicked popup and the neighbour.
        int popupsLeft;
        long references;
        long otherReferences;
    } actions[] = {
        // drops presenter, notification | slides out, replaced, kept, popups, references
        { "shows another", showAnother, false, false, false, true, false, 2, 1, 3 },
        { "hides the shown one", hideShown, false, false, true, false, true, 2, 3, 1 },
        { "drops the presenter", dropPresenter, true, false, false, false, false, 1, 1, 1 },
        { "drops presenter and notification", dropPresenter, true, true, false, false, false, 1, 0,
            1 },
    };
    // Each trigger is combined with each action: 5 times 4 gives 20 rows, named for example
    // "standard launch button, shows another".
    for (const auto& t : triggers) {
        for (const auto& a : actions) {
            QTest::addRow("%s, %s", t.name, a.name)
                << t.flags << t.trigger << t.launches << a.action << a.dropsPresenter
                << a.dropsNotification << a.slidesOut << a.replaced << a.kept << a.popupsLeft
                << a.references << a.otherReferences;
        }
    }
}

void PresenterTest::reentrantAction()
{
    QFETCH(int, flags);
    QFETCH(Trigger, trigger);
    QFETCH(int, launches);
    QFETCH(HostAction, action);
    QFETCH(bool, dropsPresenter);
    QFETCH(bool, dropsNotification);
    QFETCH(bool, slidesOut);
    QFETCH(bool, replaced);
    QFETCH(bool, kept);
    QFETCH(int, popupsLeft);
    QFETCH(long, references);
    QFETCH(long, otherReferences);

    // With timeout 0 no popup hides itself, so whatever happens to one comes from the click.
    auto presenter = Factory::GetInstance().CreateNativePresenterOrCustomWithParams(
        0, flags, QStringLiteral("flexible"));
    auto notification = std::make_shared<FakeNotification>();
    // Watches the notification without counting as a reference, and can still be asked once the
    // test has dropped its own pointer.
    const std::weak_ptr<FakeNotification> weakNotification = notification;
    const auto another = std::make_shared<FakeNotification>();
    (trigger == Trigger::RemindButton ? notification->onRemindLater : notification->onLaunch)
        = action(presenter, weakNotification, another);

    const QPointer<QWidget> popup = ShowPopup(*presenter, notification);
    QVERIFY(popup);
    // Another presenter's popup stacks above; nothing done to this presenter moves it.
    const auto neighbour
        = Factory::GetInstance().CreateNativePresenterOrCustomWithParams(0, 0, QString());
    const QPointer<QWidget> neighbourPopup
        = ShowPopup(*neighbour, std::make_shared<FakeNotification>());
    QVERIFY(neighbourPopup);
    driver.Step(SlideDuration);
    const QRect neighbourPlace = neighbourPopup->geometry();
    QCOMPARE(popup->geometry(), FullRectangle(popup->size()));
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1. For popups 150 high
    // with their tops at 719 and 879, the upper one ends at row 868, which leaves the 10 rows 869
    // to 878 free.
    QCOMPARE(neighbourPlace.bottom(), popup->geometry().top() - Margin - 1);
    QWidget* const target = TriggerWidget(popup, trigger);
    QVERIFY(target);
    // Then the notification holds the last reference to its presenter.
    if (dropsPresenter)
        presenter.reset();
    // From here on only the popup's content and the presenter keep the notification alive, and the
    // hook inside the notification keeps the presenter.
    if (dropsNotification)
        notification.reset();

    // The events are delivered directly, so the action has run when this returns, while deletions
    // that were posted are still waiting for the flush below.
    QTest::mouseClick(target, Qt::LeftButton);

    {
        // The clicked content keeps its notification alive until it is deleted.
        const auto clicked = weakNotification.lock();
        // The strong reference lives only in this block. Held any longer it would add one to the
        // count compared at the end.
        QVERIFY(clicked);
        QCOMPARE(clicked->calls.launch, launches);
        // Exactly one of the two callbacks has run, and only once: launches is 1 or 0, and this is
        // the rest to 1.
        QCOMPARE(clicked->calls.remindLater, 1 - launches);
    }
    // When the action replaced the popup or dropped the presenter, the popup must be off the
    // screen already, even if its deletion is still to come.
    QCOMPARE(popup && popup->isVisible(), slidesOut);
    QVERIFY(!slidesOut || PopupLookup::RunningSlide(popup));
    QWidgetList others = PopupLookup::Windows();
    // The clicked popup may still exist while it waits for deletion, so it is taken out before
    // replacements are counted. If it is gone already, the null pointer matches nothing.
    others.removeAll(popup.data());
    others.removeAll(neighbourPopup.data());
    QCOMPARE(others.size(), replaced ? 1 : 0);
    // QList::value gives null for an empty list, so the checks below also work in the rows without
    // a replacement.
    const QPointer<QWidget> replacement = others.value(0);
    QVERIFY(!replacement || replacement->isVisible());

    TestAnimationDriver::FlushPostedEvents();
    QCOMPARE(PopupLookup::Windows().size(), popupsLeft);
    QVERIFY(PopupLookup::Windows().contains(neighbourPopup.data()));
    QCOMPARE(!replacement.isNull(), replaced);
    driver.Step(SlideDuration);
    // Read after a full slide, so the popup that was told to hide has finished sliding out: it is
    // invisible but still there.
    QCOMPARE(!popup.isNull(), kept);
    QVERIFY(!popup || !popup->isVisible());
    // The clicked popup left the screen at once: its replacement takes the corner.
    for (const QWidget* shown : std::as_const(others))
        QCOMPARE(shown->geometry(), FullRectangle(shown->size()));
    // By now the posted deletions have run. In the row that drops both, the count is 0: the
    // notification, its hook and the presenter have all gone, with no cycle left over.
    QCOMPARE(weakNotification.use_count(), references);
    QCOMPARE(another.use_count(), otherReferences);
    // The replaced content closed after the action: that must not reach the new popup.
    driver.Step(2 * SlideDuration);
    // Two full durations give a mistaken hide enough time to finish, so a replacement that was hit
    // by it would be invisible here.
    QCOMPARE(replacement && replacement->isVisible(), replaced);
    // The click belonged to the old popup alone, so the notification of its replacement must not
    // have been triggered.
    QCOMPARE(another->calls.launch + another->calls.remindLater, 0);
    driver.Step(SlideDuration);
    // Compared last, after all the slides, so that a move of the stack at any point that was not
    // undone would show.
    QCOMPARE(neighbourPopup->geometry(), neighbourPlace);
}

// Supplies main with the application object that widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(PresenterTest)

#include "tst_presenter.moc"
