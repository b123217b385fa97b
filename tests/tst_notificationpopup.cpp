// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "NotificationPopup_p.h"
#include "PopupConstants.h"
#include "PopupLookup.h"
#include "PopupTestFixture.h"
#include "PopupUnderTest.h"

#include <Nuvalet/NotificationPopup.h>

#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <functional>

using PopupConstants::SlideDuration;
using Tarkel::Nuvalet::NotificationPopup;
using Tarkel::Nuvalet::NotificationPopupPrivate;
using Tarkel::Nuvalet::PopupSlide;
using Reasons = PopupUnderTest::Reasons;

// The test tables hold this enum in a column, and addColumn() and QFETCH need a metatype for that.
// The macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(NotificationPopup::CloseReason)

namespace {

// The content's minimum is also the size of the fully slid-in popup:
// newSlideOutStartsFromFullRectangle() takes a width below 200 as proof of a slide under way and
// 200 x 100 as the full rectangle.
const QSize ContentMinimum(200, 100);

// Returns a reference into the popup's internals, so it may be used only while t.popup exists.
// destruction() therefore fetches the animation before it resets the popup.
const PopupSlide& Slide(const PopupUnderTest& t)
{
    return NotificationPopupPrivate::Get(t.popup.get())->slide;
}

// A slide-in runs as well, so a running slide alone is not enough: the direction has to be checked
// with it.
bool IsSlidingOut(const PopupUnderTest& t)
{
    return Slide(t).IsRunning() && Slide(t).SlideDirection() == PopupSlide::Direction::Out;
}

// The timer itself, read-only: tests look at whether it is active, its interval and its remaining
// time, and change it only through the popup's public methods. Like Slide(), it needs a live
// popup.
const QTimer& Countdown(const PopupUnderTest& t)
{
    return NotificationPopupPrivate::Get(t.popup.get())->countdown;
}

// Stands in for a loaded translation file and knows a single message. For other lookups it returns
// a null string, which makes Qt go on to other translators and finally to the source text.
class PopupTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
        int n) const override
    {
        // A message without a plural count is looked up with n == -1. qstrlen() gives 0 for a null
        // pointer too, so a missing and an empty disambiguation both match. A popup that used
        // another context or source text would keep the English title and fail the test.
        if (qstrcmp(context, "NotificationPopup") == 0 && qstrcmp(sourceText, "Notification") == 0
            && qstrlen(disambiguation) == 0 && n == -1)
            return QStringLiteral("Benachrichtigung");
        return {};
    }

    // The base class reports an empty translator when no file was loaded, and installTranslator()
    // then returns false, which would fail the QVERIFY in windowTitleIsTranslatable().
    bool isEmpty() const override { return false; }
};

/** Starts a shown popup's slide-out. */
using Trigger = std::function<void(PopupUnderTest& t, TestAnimationDriver& driver)>;

// The stages of a popup's life in which destruction() destroys it.
enum class State
{
    Hidden,
    SlidingIn,
    Shown,
    SlidingOut,
};

} // namespace

// Both types are columns of test tables. The declarations have to follow the unnamed namespace,
// because the macro works only at global scope, and come before the first addColumn() with these
// types.
Q_DECLARE_METATYPE(Trigger)
Q_DECLARE_METATYPE(State)

class NotificationPopupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void form();
    void windowTitleIsTranslatable();
    void closeReason_data();
    void closeReason();
    void reportsOncePerHide();
    void closedBySystemReportsNothing();
    void callbackChangedDuringSlideOut_data();
    void callbackChangedDuringSlideOut();
    void newSlideOutStartsFromFullRectangle_data();
    void newSlideOutStartsFromFullRectangle();
    void smoothShowDuringSlideOutCancelsIt();
    void smoothShowOnVisiblePopupRestarts();
    void staysTranslucentOffX11();
    void countdownStartsAtSmoothShow();
    void smoothHideStopsCountdown();
    void timeoutChangedWhileCounting_data();
    void timeoutChangedWhileCounting();
    void zeroOrNegativeTimeoutNeverHides_data();
    void zeroOrNegativeTimeoutNeverHides();
    void hoverPausesCountdown();
    void destruction_data();
    void destruction();
    void nullContent_data();
    void nullContent();
    void contentIsAccessibleThroughPopup();

private:
    // Stepping the slides lets no real time pass: only the test's own waits run the countdowns.
    PopupTestFixture fixture { TestAnimationDriver::Events::PostedOnly };
};

// Qt Test calls this before each row of a data-driven test, not just once per function, so each
// row starts from a freshly prepared fixture.
void NotificationPopupTest::init()
{
    fixture.Init();
}

// Qt Test calls this after each row, also after one that failed. Test functions therefore have to
// let their popups go before they return, which the local PopupUnderTest and NotificationPopup
// objects do by scope.
void NotificationPopupTest::cleanup()
{
    fixture.VerifyNothingLeft();
}

// Checks what the constructor alone sets up: nothing here calls SmoothShow(), so the values are
// those of a popup that was never shown.
void NotificationPopupTest::form()
{
    // Content built as a window of its own must become a plain child.
    auto* content = new QWidget(nullptr, Qt::Tool);
    // Set only so that the NonModal check further down proves something: a fresh widget is
    // non-modal anyway, and the check would pass even if the popup left the modality alone.
    content->setWindowModality(Qt::ApplicationModal);
    // With true the popup owns the content and deletes it, so the test has nothing to delete, even
    // when a check returns early.
    NotificationPopup popup(content, true);

    QWidget* window = content->parentWidget();
    QVERIFY(window);
    // Exactly one popup window exists, and it is the one the content was put into.
    QCOMPARE(PopupLookup::Windows(), QList<QWidget*> { window });
    QCOMPARE(window->metaObject()->className(), PopupLookup::PopupClass);
    QVERIFY(window->inherits(PopupLookup::PopupClass));
    QCOMPARE(content->window(), window);
    // The internals are found from the window, and from no other widget.
    QCOMPARE(NotificationPopupPrivate::Get(window), NotificationPopupPrivate::Get(&popup));
    QVERIFY(!NotificationPopupPrivate::Get(content));
    // Get() takes a popup or a widget, and a bare nullptr would fit both pointer types. The cast
    // picks the widget overload, which has to answer null with null.
    QVERIFY(!NotificationPopupPrivate::Get(static_cast<QWidget*>(nullptr)));
    QCOMPARE(content->windowType(), Qt::Widget);
    QCOMPARE(content->windowModality(), Qt::NonModal);

    QVERIFY(window->isWindow());
    QVERIFY(!window->parentWidget());
    QVERIFY(!window->isVisible());
    QCOMPARE(window->objectName(), QStringLiteral("NotificationPopup"));
    QCOMPARE(window->size(), QSize(229, 242));
    QCOMPARE(window->windowTitle(), QStringLiteral("Notification"));
    QCOMPARE(window->windowType(), Qt::ToolTip);
    QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(window->windowModality(), Qt::NonModal);
    QVERIFY(window->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(window->testAttribute(Qt::WA_Hover));

    const QSizePolicy policy = window->sizePolicy();
    QCOMPARE(policy.horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(policy.verticalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(policy.horizontalStretch(), 0);
    QCOMPARE(policy.verticalStretch(), 0);
    QCOMPARE(policy.controlType(), QSizePolicy::DefaultType);
    QVERIFY(!policy.hasHeightForWidth());

    auto* frame = qobject_cast<QFrame*>(window);
    QVERIFY(frame);
    QCOMPARE(frame->frameShape(), QFrame::NoFrame);
    QCOMPARE(frame->frameShadow(), QFrame::Plain);
    QCOMPARE(frame->lineWidth(), 0);

    // The popup places the content itself; a layout would also clamp the collapsed size.
    auto* layout = qobject_cast<QVBoxLayout*>(window->layout());
    QVERIFY(layout);
    QCOMPARE(layout->objectName(), QStringLiteral("mainLayout"));
    QCOMPARE(layout->spacing(), 0);
    QCOMPARE(layout->contentsMargins(), QMargins());
    QCOMPARE(layout->count(), 0);

    // An offset is the number of members inherited from the base classes. Where count and offset
    // are equal, the window class adds no signal, slot, property, enumerator or class info of its
    // own to those of QFrame.
    const QMetaObject* meta = window->metaObject();
    QCOMPARE(meta->superClass(), &QFrame::staticMetaObject);
    QCOMPARE(meta->methodCount(), meta->methodOffset());
    QCOMPARE(meta->propertyCount(), meta->propertyOffset());
    QCOMPARE(meta->enumeratorCount(), meta->enumeratorOffset());
    QCOMPARE(meta->classInfoCount(), meta->classInfoOffset());
}

void NotificationPopupTest::windowTitleIsTranslatable()
{
    // Has to outlive its installation. If a check below returns early, the destructor of
    // QTranslator still removes it from the application, so later tests see the English title
    // again.
    PopupTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    {
        // The translator is installed before the popup is built, since the title is compared right
        // after construction. The inner scope destroys the popup while the translator is still
        // there.
        PopupUnderTest t(ContentMinimum);
        QCOMPARE(t.window->windowTitle(), QStringLiteral("Benachrichtigung"));
        // Content that has no name of its own leaves the popup its own title.
        t.popup->SmoothShow();
        QCOMPARE(t.window->windowTitle(), QStringLiteral("Benachrichtigung"));
    }
    QCoreApplication::removeTranslator(&translator);
}

// The column "before" lists the reasons already reported when the trigger returns; "expected" is
// the one reason that the slide-out it started adds at its end. A trigger has to return with that
// slide-out running and not yet stepped, because closeReason() steps it from the beginning.
void NotificationPopupTest::closeReason_data()
{
    QTest::addColumn<int>("timeout");
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<Reasons>("before");
    QTest::addColumn<NotificationPopup::CloseReason>("expected");

    // The timeout of 0 keeps the countdown out of this row, so that only the content's close can
    // start the slide-out.
    QTest::newRow("content closes itself")
        << 0 << Trigger([](PopupUnderTest& t, TestAnimationDriver&) { t.content->close(); })
        << Reasons() << NotificationPopup::ClosedByUser;
    QTest::newRow("SmoothHide") << 0 << Trigger([](PopupUnderTest& t, TestAnimationDriver&) {
        t.popup->SmoothHide();
    }) << Reasons() << NotificationPopup::ClosedAutomatically;
    // The countdown runs out meanwhile.
    QTest::newRow("auto-hide timeout")
        << 100 << Trigger([](PopupUnderTest& t, TestAnimationDriver&) {
               // A failed QVERIFY leaves only this lambda, not the test function. closeReason()
               // checks IsSlidingOut() again right after the trigger, and that ends the test.
               QVERIFY(QTest::qWaitFor([&t] { return IsSlidingOut(t); }, 5000));
           })
        << Reasons() << NotificationPopup::ClosedAutomatically;
    QTest::newRow("SmoothShow after the content closed, then SmoothHide")
        << 0 << Trigger([](PopupUnderTest& t, TestAnimationDriver& driver) {
               // The first close is carried through to its report, ClosedByUser, which is the
               // row's "before". The popup is then shown and hidden by the program, so the second
               // report has to be ClosedAutomatically: the reason of an earlier close must not
               // stick.
               t.content->close();
               driver.Step(SlideDuration);
               t.popup->SmoothShow();
               driver.Step(SlideDuration);
               t.popup->SmoothHide();
           })
        << Reasons { NotificationPopup::ClosedByUser } << NotificationPopup::ClosedAutomatically;
}

// Follows one slide-out from start to end: no new report at the start or halfway, exactly one when
// the window is hidden, and none afterwards.
void NotificationPopupTest::closeReason()
{
    QFETCH(int, timeout);
    QFETCH(Trigger, trigger);
    QFETCH(Reasons, before);
    QFETCH(NotificationPopup::CloseReason, expected);

    PopupUnderTest t(ContentMinimum);
    t.popup->SetAutoHideTimeout(timeout);
    t.popup->SmoothShow();
    fixture.driver.Step(SlideDuration);
    QVERIFY(t.window->isVisible());

    trigger(t, fixture.driver);
    QVERIFY(IsSlidingOut(t));
    // The two halves add up to a whole slide only for an even SlideDuration. With an odd integer
    // the division would leave the slide one step short and the popup still visible.
    fixture.driver.Step(SlideDuration / 2);
    QVERIFY(t.window->isVisible());
    // Also holds for the row in which the content was closed: the popup keeps it visible while it
    // slides out, instead of letting it vanish at once from a window that is still on screen.
    QVERIFY(t.content->isVisible());
    QCOMPARE(t.reasons, before);

    fixture.driver.Step(SlideDuration / 2);
    QVERIFY(!t.window->isVisible());
    QCOMPARE(t.reasons, before + Reasons { expected });
    // Shown again next time without the host having to undo the content's close.
    QVERIFY(!t.content->isHidden());

    // Time for a second slide-out, had one been started by mistake; the list must stay as it was.
    fixture.driver.Step(SlideDuration);
    QCOMPARE(t.reasons, before + Reasons { expected });
}

// A report belongs to a hide that really took place. A call of SmoothHide() on a popup that is
// already hidden, or was never shown, adds none.
void NotificationPopupTest::reportsOncePerHide()
{
    PopupUnderTest t(ContentMinimum);
    t.popup->SmoothHide();
    fixture.driver.Step(SlideDuration);
    QVERIFY(!t.window->isVisible());
    QVERIFY(t.reasons.isEmpty());

    // The number of reports equals the number of rounds after each one, so neither a lost nor a
    // doubled report can be evened out by a later round.
    for (int hides = 1; hides <= 3; ++hides) {
        t.popup->SmoothShow();
        fixture.driver.Step(SlideDuration);
        t.popup->SmoothHide();
        fixture.driver.Step(SlideDuration);
        QCOMPARE(t.reasons.size(), hides);

        t.popup->SmoothHide();
        fixture.driver.Step(SlideDuration);
        QVERIFY(!t.window->isVisible());
        QCOMPARE(t.reasons.size(), hides);
    }
}

// Qt 6's QCoreApplication::quit() closes every window, and a window system may close one:
// neither is a close of the host's notification, in Qt 5 or Qt 6.
void NotificationPopupTest::closedBySystemReportsNothing()
{
    PopupUnderTest t(ContentMinimum);
    t.popup->SmoothShow();
    fixture.driver.Step(SlideDuration / 2);
    // Closes the popup's window directly, halfway through the slide-in. This differs from
    // SmoothHide(), which slides out, and from closing the content, which counts as a close by the
    // user: the window is gone at once.
    QVERIFY(t.window->close());
    QVERIFY(!t.window->isVisible());
    // Steps past the end the interrupted slide would have had. If it were still running, it would
    // show its effect or report here.
    fixture.driver.Step(SlideDuration);
    QVERIFY(t.reasons.isEmpty());

    // Shown again, the popup reports its next hide as usual.
    t.popup->SmoothShow();
    fixture.driver.Step(SlideDuration);
    t.popup->SmoothHide();
    fixture.driver.Step(SlideDuration);
    QCOMPARE(t.reasons, Reasons { NotificationPopup::ClosedAutomatically });
}

void NotificationPopupTest::callbackChangedDuringSlideOut_data()
{
    QTest::addColumn<bool>("replace");

    QTest::newRow("replaced") << true;
    QTest::newRow("removed") << false;
}

// The callback that counts is the one set when the slide-out ends, not the one set when it began.
// The old one hears nothing, although it was in place when SmoothHide() was called.
void NotificationPopupTest::callbackChangedDuringSlideOut()
{
    QFETCH(bool, replace);

    // Declared before the popup so that it is destroyed after it: the new callback holds a
    // reference to this list.
    Reasons newReasons;
    PopupUnderTest t(ContentMinimum);
    t.popup->SmoothShow();
    fixture.driver.Step(SlideDuration);
    t.popup->SmoothHide();
    fixture.driver.Step(SlideDuration / 2);

    if (replace) {
        t.popup->SetOnClosedCallback(
            [&newReasons](NotificationPopup::CloseReason reason) { newReasons.append(reason); });
    } else {
        // Without a callback the slide-out must still finish and hide the window; there is just
        // nobody to tell.
        t.popup->SetOnClosedCallback({});
    }
    // Goes 100 beyond the end of the slide, so the checks do not depend on hitting its last step
    // exactly.
    fixture.driver.Step(SlideDuration / 2 + 100);

    QVERIFY(!t.window->isVisible());
    QVERIFY(t.reasons.isEmpty());
    QCOMPARE(newReasons, replace ? Reasons { NotificationPopup::ClosedAutomatically } : Reasons {});
}

// The four rows combine both slides that can be interrupted with both ways to start a new
// slide-out. The reason depends only on the second, never on the slide that was interrupted.
void NotificationPopupTest::newSlideOutStartsFromFullRectangle_data()
{
    QTest::addColumn<bool>("duringSlideIn");
    QTest::addColumn<bool>("contentCloses");
    QTest::addColumn<NotificationPopup::CloseReason>("expected");

    QTest::newRow("SmoothHide during slide-in")
        << true << false << NotificationPopup::ClosedAutomatically;
    QTest::newRow("SmoothHide during slide-out")
        << false << false << NotificationPopup::ClosedAutomatically;
    QTest::newRow("content closes during slide-in")
        << true << true << NotificationPopup::ClosedByUser;
    QTest::newRow("content closes during slide-out")
        << false << true << NotificationPopup::ClosedByUser;
}

// A hide that comes while a slide is under way replaces it: the window jumps back to its full
// rectangle and a complete slide-out begins, with a single report at its end.
void NotificationPopupTest::newSlideOutStartsFromFullRectangle()
{
    QFETCH(bool, duringSlideIn);
    QFETCH(bool, contentCloses);
    QFETCH(NotificationPopup::CloseReason, expected);

    PopupUnderTest t(ContentMinimum);
    t.popup->SmoothShow();
    if (!duringSlideIn) {
        fixture.driver.Step(SlideDuration);
        t.popup->SmoothHide();
    }
    fixture.driver.Step(SlideDuration / 2);
    // Proves that a slide is really under way. Otherwise the size check after the new hide would
    // pass without any jump back.
    QVERIFY(t.window->geometry().width() < ContentMinimum.width());

    if (contentCloses)
        t.content->close();
    else
        t.popup->SmoothHide();
    // Compared before any step, so the full rectangle has to be set by the call itself and not by
    // the first step of the animation.
    QCOMPARE(t.window->geometry().size(), ContentMinimum);
    QVERIFY(IsSlidingOut(t));

    // The interrupted slide had only half of SlideDuration left and would have ended by now, given
    // that SlideDuration is over 200. Still being visible and unreported shows that the new slide
    // counts its full length.
    fixture.driver.Step(SlideDuration - 100);
    QVERIFY(t.window->isVisible());
    QVERIFY(t.reasons.isEmpty());

    // From 100 before the end to 100 after it.
    fixture.driver.Step(200);
    QVERIFY(!t.window->isVisible());
    QCOMPARE(t.reasons, Reasons { expected });

    // Long enough for both the replaced and the new slide to end once more, so a late second
    // report would be seen.
    fixture.driver.Step(2 * SlideDuration);
    QCOMPARE(t.reasons.size(), 1);
}

// Showing the popup during a slide-out takes the hide back: the slide-out is dropped without a
// report, and the popup slides in from nothing.
void NotificationPopupTest::smoothShowDuringSlideOutCancelsIt()
{
    PopupUnderTest t(ContentMinimum);
    t.popup->SmoothShow();
    fixture.driver.Step(SlideDuration);
    const QRect full = t.window->geometry();
    t.popup->SmoothHide();
    fixture.driver.Step(SlideDuration / 2);

    t.popup->SmoothShow();
    // The slide-in begins with an empty rectangle, set by SmoothShow() itself rather than
    // continuing from the half-hidden size.
    QVERIFY(t.window->geometry().isEmpty());
    QVERIFY(Slide(t).IsRunning());
    QVERIFY(!IsSlidingOut(t));

    // Twice the duration covers the slide-in and also whatever was left of the cancelled
    // slide-out, which would have hidden the window.
    fixture.driver.Step(2 * SlideDuration);
    QVERIFY(t.window->isVisible());
    QCOMPARE(t.window->geometry(), full);
    QVERIFY(t.reasons.isEmpty());

    // The cancelled hide must leave nothing behind: the next one reports exactly once.
    t.popup->SmoothHide();
    fixture.driver.Step(SlideDuration);
    QVERIFY(!t.window->isVisible());
    QCOMPARE(t.reasons, Reasons { NotificationPopup::ClosedAutomatically });
}

// SmoothShow() on a popup that is already shown starts everything over: content position, slide-in
// and countdown.
void NotificationPopupTest::smoothShowOnVisiblePopupRestarts()
{
    PopupUnderTest t(ContentMinimum);
    t.popup->SetAutoHideTimeout(1000);
    t.popup->SmoothShow();
    fixture.driver.Step(SlideDuration);
    const QRect full = t.window->geometry();
    // The first countdown has 750 ms left at most (a coarse timer may be 5 % late).
    QTest::qWait(300);

    // Moves the content away from its place, so that the check for (0, 0) shows that SmoothShow()
    // puts it back.
    t.content->move(7, 7);
    t.popup->SmoothShow();
    QCOMPARE(t.content->pos(), QPoint(0, 0));
    QVERIFY(t.window->geometry().isEmpty());
    QVERIFY(Countdown(t).isActive());
    // The old countdown cannot pass this: 1000 ms, plus 5 % for a late timer, less the 300 ms
    // waited, is 750. More than that can only come from a countdown started anew.
    QVERIFY2(Countdown(t).remainingTime() > 750,
        qPrintable(QString::number(Countdown(t).remainingTime())));
    fixture.driver.Step(SlideDuration);
    QCOMPARE(t.window->geometry(), full);

    QTRY_VERIFY_WITH_TIMEOUT(IsSlidingOut(t), 5000);
    fixture.driver.Step(SlideDuration);
    QCOMPARE(t.reasons, Reasons { NotificationPopup::ClosedAutomatically });
}

// Only an X11 desktop without a compositing manager makes a popup opaque.
void NotificationPopupTest::staysTranslucentOffX11()
{
    PopupUnderTest t(ContentMinimum);
    t.popup->SmoothShow();
    // The native window exists now, so the attributes are checked on a popup that was really
    // shown, not merely constructed.
    QVERIFY(t.window->testAttribute(Qt::WA_WState_Created));
    QVERIFY(t.window->testAttribute(Qt::WA_TranslucentBackground));
    // Filling the background would paint over the transparent parts of a translucent window.
    QVERIFY(!t.window->autoFillBackground());
}

// Setting a timeout only stores it. The countdown begins with SmoothShow(), at the same moment as
// the slide-in rather than after it.
void NotificationPopupTest::countdownStartsAtSmoothShow()
{
    PopupUnderTest t(ContentMinimum);
    t.popup->SetAutoHideTimeout(100);
    // Longer than the 100 ms timeout: a countdown begun by the setter would have run out by now.
    QTest::qWait(150);
    QVERIFY(!t.window->isVisible());
    QVERIFY(!Countdown(t).isActive());
    QVERIFY(!Slide(t).IsRunning());

    // The slide-in is not stepped: the countdown runs alongside it.
    t.popup->SmoothShow();
    QVERIFY(Countdown(t).isActive());
    // The slide-in is still at its beginning, yet the expired countdown turns it into a slide-out.
    QTRY_VERIFY_WITH_TIMEOUT(IsSlidingOut(t), 5000);
    fixture.driver.Step(SlideDuration);
    QVERIFY(!t.window->isVisible());
    QCOMPARE(t.reasons, Reasons { NotificationPopup::ClosedAutomatically });
}

// The countdown must stop as soon as the slide-out begins. Stopping it only at the end would let
// it expire in the middle.
void NotificationPopupTest::smoothHideStopsCountdown()
{
    PopupUnderTest t(ContentMinimum);
    t.popup->SetAutoHideTimeout(150);
    t.popup->SmoothShow();
    fixture.driver.Step(SlideDuration);
    t.popup->SmoothHide();
    QVERIFY(!Countdown(t).isActive());
    fixture.driver.Step(SlideDuration / 2);
    const QRect halfway = t.window->geometry();
    // Only the test's own steps move the animation, so after the wait this time has to be exactly
    // the same. A restarted slide would be back at its start.
    const int halfwayTime = Slide(t).Animation()->currentTime();
    QVERIFY(IsSlidingOut(t));

    // An expiry now would start the slide-out again from the full rectangle.
    QTest::qWait(250);
    // True for a restarted slide-out as well, hence the comparison of time and geometry that
    // follows. The 250 ms waited are well beyond the 150 ms timeout.
    QVERIFY(IsSlidingOut(t));
    QCOMPARE(Slide(t).Animation()->currentTime(), halfwayTime);
    QCOMPARE(t.window->geometry(), halfway);
    fixture.driver.Step(SlideDuration / 2);
    QVERIFY(!t.window->isVisible());
    QCOMPARE(t.reasons, Reasons { NotificationPopup::ClosedAutomatically });
}

// A positive new timeout replaces the running countdown. 0 or less leaves it alone, so the popup
// on screen still hides after the old time.
void NotificationPopupTest::timeoutChangedWhileCounting_data()
{
    QTest::addColumn<int>("initial");
    QTest::addColumn<int>("changed");
    QTest::addColumn<bool>("restarts");

    QTest::newRow("longer timeout restarts the countdown") << 100 << 400 << true;
    QTest::newRow("shorter timeout restarts the countdown") << 1000 << 100 << true;
    QTest::newRow("0 leaves the countdown running") << 200 << 0 << false;
    QTest::newRow("negative leaves the countdown running") << 200 << -1 << false;
}

void NotificationPopupTest::timeoutChangedWhileCounting()
{
    QFETCH(int, initial);
    QFETCH(int, changed);
    QFETCH(bool, restarts);

    PopupUnderTest t(ContentMinimum);
    t.popup->SetAutoHideTimeout(initial);
    t.popup->SmoothShow();
    fixture.driver.Step(SlideDuration);

    t.popup->SetAutoHideTimeout(changed);
    QVERIFY(Countdown(t).isActive());
    // For 200 changed to 0 the interval has to stay 200. Passing the 0 on to the timer would make
    // it expire at once.
    QCOMPARE(Countdown(t).interval(), restarts ? changed : initial);
    // Counting from the full new value: nearer to it than to the old one.
    const int left = Countdown(t).remainingTime();
    // For 100 changed to 400, about 400 ms are left: a distance of 0 to the new value against 300
    // to the old. Without a restart the time left says nothing, as both values may be far from it.
    if (restarts)
        QVERIFY2(qAbs(left - changed) < qAbs(left - initial), qPrintable(QString::number(left)));
    QTRY_VERIFY_WITH_TIMEOUT(IsSlidingOut(t), 5000);
    fixture.driver.Step(SlideDuration);
    QCOMPARE(t.reasons, Reasons { NotificationPopup::ClosedAutomatically });
}

void NotificationPopupTest::zeroOrNegativeTimeoutNeverHides_data()
{
    QTest::addColumn<int>("timeout");

    QTest::newRow("0") << 0;
    QTest::newRow("negative") << -1;
}

// A timeout of 0 or less means no automatic hide at all. The popup stays until it is told to go.
void NotificationPopupTest::zeroOrNegativeTimeoutNeverHides()
{
    QFETCH(int, timeout);

    PopupUnderTest t(ContentMinimum);
    t.popup->SetAutoHideTimeout(timeout);
    t.popup->SmoothShow();
    fixture.driver.Step(SlideDuration);
    // The pointer's leaving starts the countdown again in hoverPausesCountdown(). Without a
    // timeout it must not: a timer started with 0 would fire at once.
    QTest::mouseMove(t.window);
    PopupTestFixture::MovePointerAway();

    QVERIFY(!Countdown(t).isActive());
    QTest::qWait(300);
    QVERIFY(t.window->isVisible());
    QVERIFY(!Slide(t).IsRunning());
    QVERIFY(t.reasons.isEmpty());

    // Hiding by call works as ever and is reported with the same reason as a timeout.
    t.popup->SmoothHide();
    fixture.driver.Step(SlideDuration);
    QCOMPARE(t.reasons, Reasons { NotificationPopup::ClosedAutomatically });
}

void NotificationPopupTest::hoverPausesCountdown()
{
    PopupUnderTest t(ContentMinimum);
    t.popup->SetAutoHideTimeout(2000);
    t.popup->SmoothShow();
    fixture.driver.Step(SlideDuration);
    // The countdown has 1300 ms left at most (a coarse timer may be 5 % late).
    QTest::qWait(800);

    QTest::mouseMove(t.window);
    // The pointer's events arrive through the event loop, so the pause is waited for instead of
    // being expected right after the move.
    QTRY_VERIFY(!Countdown(t).isActive());
    // The countdown has to stay stopped while the pointer rests on the popup, not only at the
    // moment it enters.
    QTest::qWait(100);
    QVERIFY(!Countdown(t).isActive());
    QVERIFY(!Slide(t).IsRunning());

    // Leaving counts the full timeout again, not what was left of it.
    PopupTestFixture::MovePointerAway();
    QTRY_VERIFY(Countdown(t).isActive());
    // 2000 ms, plus 5 % for a late timer, less the 800 ms waited, is 1300. More than 1500 ms left
    // therefore proves a new full countdown and not a resumed one.
    QVERIFY2(Countdown(t).remainingTime() > 1500,
        qPrintable(QString::number(Countdown(t).remainingTime())));
    QVERIFY(!Slide(t).IsRunning());
    QTRY_VERIFY_WITH_TIMEOUT(IsSlidingOut(t), 5000);
    fixture.driver.Step(SlideDuration);
    QVERIFY(!t.window->isVisible());
    QCOMPARE(t.reasons, Reasons { NotificationPopup::ClosedAutomatically });
}

// Two kinds of ownership times four states make eight rows, each named after both, such as "not
// owned, sliding in".
void NotificationPopupTest::destruction_data()
{
    QTest::addColumn<bool>("ownsWidget");
    QTest::addColumn<State>("state");

    for (bool owns : { true, false }) {
        const char* owner = owns ? "owned" : "not owned";
        QTest::addRow("%s, hidden", owner) << owns << State::Hidden;
        QTest::addRow("%s, sliding in", owner) << owns << State::SlidingIn;
        QTest::addRow("%s, shown", owner) << owns << State::Shown;
        QTest::addRow("%s, sliding out", owner) << owns << State::SlidingOut;
    }
}

// Destroys the popup in the given state and checks that its window and animation go with it, that
// content it does not own is handed back, and that nothing is reported.
void NotificationPopupTest::destruction()
{
    QFETCH(bool, ownsWidget);
    QFETCH(State, state);

    PopupUnderTest t(ContentMinimum, ownsWidget);
    // The hidden state is a popup that was never shown, with no timeout set.
    if (state != State::Hidden) {
        t.popup->SetAutoHideTimeout(150);
        t.popup->SmoothShow();
        fixture.driver.Step(state == State::SlidingIn ? SlideDuration / 2 : SlideDuration);
    }
    if (state == State::SlidingOut) {
        t.popup->SmoothHide();
        fixture.driver.Step(SlideDuration / 2);
    }
    // Makes sure the wanted state was reached. The countdown runs from SmoothShow() until
    // SmoothHide(), so it is active while sliding in and while shown, but not while sliding out.
    QCOMPARE(Slide(t).IsRunning(), state == State::SlidingIn || state == State::SlidingOut);
    QCOMPARE(Countdown(t).isActive(), state != State::Hidden && state != State::SlidingOut);
    // Fetched before the reset, since Slide() reads the popup. The QPointer turns null when the
    // animation is deleted.
    const QPointer<QVariantAnimation> slide = Slide(t).Animation();

    t.popup.reset();
    QVERIFY(t.window.isNull());
    QVERIFY(slide.isNull());
    QVERIFY(PopupLookup::Windows().isEmpty());
    if (ownsWidget) {
        QVERIFY(t.content.isNull());
    } else {
        QVERIFY(t.content);
        // The window must let go of the content before it is destroyed, because a QWidget deletes
        // its children.
        QVERIFY(!t.content->parentWidget());
        QVERIFY(t.content->isHidden());
    }

    // Neither a countdown nor a slide may come back to the destroyed popup.
    QTest::qWait(200);
    fixture.driver.Step(SlideDuration);
    QVERIFY(t.reasons.isEmpty());
    if (!ownsWidget) {
        // Content handed back is an ordinary widget again. Showing and closing it must not call
        // into the popup that used to watch it for a close.
        t.content->show();
        t.content->close();
    }
}

void NotificationPopupTest::nullContent_data()
{
    QTest::addColumn<bool>("ownsWidget");

    QTest::newRow("owned") << true;
    QTest::newRow("not owned") << false;
}

// A popup without content has a window but never shows it, and so has no hide to report. Its
// methods may still be called in any order.
void NotificationPopupTest::nullContent()
{
    QFETCH(bool, ownsWidget);

    // Declared outside the inner scope, since the callback refers to it. The final check comes
    // after the popup's destruction and so covers a report made by the destructor too.
    int reports = 0;
    {
        NotificationPopup popup(nullptr, ownsWidget);
        const auto windows = PopupLookup::Windows();
        QCOMPARE(windows.size(), 1);
        QWidget* window = windows.first();
        popup.SetOnClosedCallback([&reports](NotificationPopup::CloseReason) { ++reports; });
        popup.SetAutoHideTimeout(50);

        popup.SmoothShow();
        fixture.driver.Step(SlideDuration);
        QVERIFY(!window->isVisible());
        // Twice the timeout of 50 ms, so a countdown started without content would have expired.
        QTest::qWait(100);
        popup.SmoothHide();
        popup.SmoothShow();
        fixture.driver.Step(SlideDuration);
        QVERIFY(!window->isVisible());
    }
    QCOMPARE(reports, 0);
}

// A screen reader starts at the popup's window and has to reach the label, which lies two levels
// below it, inside the content.
void NotificationPopupTest::contentIsAccessibleThroughPopup()
{
    auto* content = new QWidget;
    auto* label = new QLabel(QStringLiteral("Disk almost full"), content);
    content->setMinimumSize(ContentMinimum);
    NotificationPopup popup(content, true);
    popup.SmoothShow();
    fixture.driver.Step(SlideDuration);

    QAccessibleInterface* popupInterface
        = QAccessible::queryAccessibleInterface(content->parentWidget());
    QVERIFY(popupInterface);
    QStringList texts;
    // A lambda cannot name itself, so the recursion goes through a std::function captured by
    // reference. It gathers the names of the whole tree, each parent before its children.
    std::function<void(QAccessibleInterface*)> collect = [&](QAccessibleInterface* node) {
        texts.append(node->text(QAccessible::Name));
        for (int i = 0; i < node->childCount(); ++i)
            collect(node->child(i));
    };
    collect(popupInterface);
    QVERIFY2(texts.contains(label->text()), qPrintable(texts.join(QLatin1String(", "))));
}

// Runs the tests under a QApplication, which widgets need. The .moc file has to be included
// because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(NotificationPopupTest)
#include "tst_notificationpopup.moc"
