// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "FakeNotification.h"
#include "PopupConstants.h"
#include "PopupLookup.h"
#include "TestAnimationDriver.h"

#include <Nuvalet/NotificationPopup.h>
#include <Nuvalet/PresenterFactory.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Tray applications and helper processes show no window of their own: nothing the library
// shows or closes may count as their last window and quit them.

using PopupConstants::SlideDuration;
using Tarkel::Nuvalet::IPresenter;
using Tarkel::Nuvalet::NotificationPopup;
using Tarkel::Nuvalet::Presenter::Factory;

namespace {

// The style sheet's id selector and the presenter's flexible-widget parameter both use this name;
// if they differed, the widget would miss its fixed 300 by 100 size.
const QString FlexibleName = QStringLiteral("flexibleContent");

enum class Content
{
    Standard,
    Flexible,
};

enum class Action
{
    Launch,
    RemindLater,
};

/** What the host does inside the action, with its presenter and the popup; whether it could. */
using DuringAction = std::function<bool(
    std::shared_ptr<IPresenter>& presenter, QWidget* popup, TestAnimationDriver& driver)>;

// Looks for the button inside the popup's content, not in the popup window itself. Null when the
// popup has no content, which the caller checks before clicking.
QAbstractButton* ButtonFor(QWidget* popup, Action action)
{
    const QWidget* content = PopupLookup::Content(popup);
    if (!content)
        return nullptr;
    if (action == Action::Launch)
        return PopupLookup::LaunchButton(content);
    return PopupLookup::RemindButton(content);
}

} // namespace

// QFETCH and addColumn pass these types through QVariant, so they are registered here, at global
// scope and ahead of their first use in the test class.
Q_DECLARE_METATYPE(Content)
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(DuringAction)

class WindowlessHostTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void actionDoesNotQuit_data();
    void actionDoesNotQuit();
    void ownContentDoesNotQuit();
    void contentGetsItsQuitOnCloseBack();

private:
    /** Runs @p script inside the application's event loop; the number of last windows closed. */
    int LastWindowsClosedDuring(const std::function<void()>& script);

    // Lives from initTestCase to cleanupTestCase; the tests move slides forward by stepping it
    // instead of waiting.
    std::unique_ptr<TestAnimationDriver> driver;
};

void WindowlessHostTest::initTestCase()
{
    driver = std::make_unique<TestAnimationDriver>();
    // Keeps the pointer out of the bottom corner, where popups appear.
    QCursor::setPos(0, 0);
    // Sets the condition under test explicitly: with it off, a popup counted as the last window
    // could not quit the application.
    QApplication::setQuitOnLastWindowClosed(true);
    // The flexible widget takes its size from the style sheet.
    qApp->setStyleSheet(QStringLiteral("#%1 { min-width: 300px; max-width: 300px;"
                                       " min-height: 100px; max-height: 100px; }")
                            .arg(FlexibleName));
}

void WindowlessHostTest::cleanupTestCase()
{
    qApp->setStyleSheet(QString());
    driver.reset();
}

void WindowlessHostTest::cleanup()
{
    // Pending deletions have to run first, or popups already on their way out would still be
    // listed. A popup left over here would also break the next row, which expects to find exactly
    // one.
    TestAnimationDriver::FlushPostedEvents();
    QVERIFY(PopupLookup::Windows().isEmpty());
}

int WindowlessHostTest::LastWindowsClosedDuring(const std::function<void()>& script)
{
    // Qt tells of the last window closing, and quits, only inside exec().
    int closed = 0;
    // The lambda writes to a local variable, so the connection is cut before this method returns.
    const auto connection
        = connect(qApp, &QGuiApplication::lastWindowClosed, qApp, [&closed] { ++closed; });
    // Queued before exec() and run once the loop has started. Capturing the script by reference is
    // fine because exec() blocks until the loop ends.
    QTimer::singleShot(0, qApp, [&script] {
        script();
        // A failed QVERIFY or QCOMPARE in the script returns only from the script, so this line is
        // still reached and the loop ends.
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    disconnect(connection);
    return closed;
}

// Crosses 2 contents, 2 actions and 3 things to do during the action into 12 rows, named like
// "flexible, launch drops the presenter".
void WindowlessHostTest::actionDoesNotQuit_data()
{
    QTest::addColumn<Content>("content");
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<DuringAction>("during");

    const std::pair<const char*, Content> contents[] = {
        { "standard", Content::Standard },
        { "flexible", Content::Flexible },
    };
    const std::pair<const char*, Action> actions[] = {
        { "launch", Action::Launch },
        { "remind later", Action::RemindLater },
    };
    const struct
    {
        const char* name;
        int timeout;
        DuringAction during;
    } durings[] = {
        { "shows another notification", 0,
            [](std::shared_ptr<IPresenter>& presenter, QWidget*, TestAnimationDriver&) {
                presenter->Show(std::make_shared<FakeNotification>());
                return true;
            } },
        { "drops the presenter", 0,
            [](std::shared_ptr<IPresenter>& presenter, QWidget*, TestAnimationDriver&) {
                // The reference leads to the test's own pointer, so this gives up the test's hold
                // on the presenter while the click is still being handled.
                presenter.reset();
                return true;
            } },
        // The countdown hides the popup while the action runs.
        { "outlasts the popup", 100,
            [](std::shared_ptr<IPresenter>&, QWidget* popup, TestAnimationDriver& driver) {
                return driver.StepUntil([popup] { return !popup->isVisible(); });
            } },
    };
    for (const auto& [contentName, content] : contents) {
        for (const auto& [actionName, action] : actions) {
            for (const auto& during : durings) {
                QTest::addRow("%s, %s %s", contentName, actionName, during.name)
                    << content << action << during.timeout << during.during;
            }
        }
    }
}

void WindowlessHostTest::actionDoesNotQuit()
{
    QFETCH(Content, content);
    QFETCH(Action, action);
    QFETCH(int, timeout);
    QFETCH(DuringAction, during);

    std::shared_ptr<IPresenter> presenter = content == Content::Standard
        ? Factory::GetInstance().CreateNativePresenterOrCustomWithParams(timeout, 0, QString())
        : Factory::GetInstance().CreateNativePresenterOrCustomWithParams(
            timeout, Factory::FlexibleWidgetFlag, FlexibleName);
    const auto notification = std::make_shared<FakeNotification>();
    // Goes null by itself if the popup is deleted during the action, so it never dangles.
    QPointer<QWidget> popup;
    bool actionRan = false;
    bool didItsPart = false;
    // Runs inside mouseClick below, after popup has been assigned. It captures by reference so
    // that the row's function acts on this very presenter.
    const std::function<void()> hook = [&] {
        actionRan = true;
        didItsPart = during(presenter, popup, *driver);
    };
    (action == Action::Launch ? notification->onLaunch : notification->onRemindLater) = hook;

    const int closed = LastWindowsClosedDuring([&] {
        presenter->Show(notification);
        driver->Step(SlideDuration);
        const QWidgetList windows = PopupLookup::Windows();
        QCOMPARE(windows.size(), 1);
        popup = windows.first();
        QAbstractButton* button = ButtonFor(popup, action);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // Time for two slides, one after the other. The flush that follows lets deferred deletions
        // happen while the event loop still runs, so that a window closed by them is counted too.
        driver->Step(2 * SlideDuration);
        TestAnimationDriver::FlushPostedEvents();
    });
    // Without these two checks a click that missed the button would pass, since nothing would have
    // closed.
    QVERIFY(actionRan);
    QVERIFY(didItsPart);
    QCOMPARE(closed, 0);
    // Released while the locals captured by the notification's hook still exist. In the rows that
    // dropped the presenter this does nothing.
    presenter.reset();
}

// A host's own content in a bare popup: closed after the popup hid, or the window system
// closing the popup itself.
void WindowlessHostTest::ownContentDoesNotQuit()
{
    auto* content = new QPushButton(QStringLiteral("Done"));
    content->setMinimumSize(200, 60);
    auto popup = std::make_unique<NotificationPopup>(content, true);
    // The constructor has put the content into the popup's window, so the content's parent is that
    // window.
    QWidget* window = content->parentWidget();
    popup->SetAutoHideTimeout(0);

    const int closed = LastWindowsClosedDuring([&] {
        popup->SmoothShow();
        driver->Step(SlideDuration);
        popup->SmoothHide();
        driver->Step(SlideDuration);
        // The slide-out must be over here, so that the next line closes content whose popup is
        // already hidden.
        QVERIFY(!window->isVisible());
        content->close();
        popup->SmoothShow();
        driver->Step(SlideDuration);
        window->close();
        TestAnimationDriver::FlushPostedEvents();
    });
    QCOMPARE(closed, 0);
}

// Content the popup does not own is the host's window again once the popup has gone.
void WindowlessHostTest::contentGetsItsQuitOnCloseBack()
{
    // Both values are tried because a popup that simply switched the attribute on afterwards would
    // pass with true alone.
    for (const bool quitOnClose : { true, false }) {
        QWidget content;
        content.setAttribute(Qt::WA_QuitOnClose, quitOnClose);
        {
            // The inner scope destroys the popup before the checks below. The content is on the
            // stack and passed as not owned, so it has to outlive the popup.
            const NotificationPopup popup(&content, false);
            QVERIFY(!content.testAttribute(Qt::WA_QuitOnClose));
        }
        QVERIFY(!content.parentWidget());
        QCOMPARE(content.testAttribute(Qt::WA_QuitOnClose), quitOnClose);
    }
}

QTEST_MAIN(WindowlessHostTest)
#include "tst_windowlesshost.moc"
