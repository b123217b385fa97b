// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ExpectedPlacement.h"
#include "PopupConstants.h"
#include "PopupUnderTest.h"
#include "ScreenConstants.h"
#include "TestAnimationDriver.h"
#include "WorkArea.h"

#include <QAccessible>
#include <QApplication>
#ifdef NUVALET_HAVE_QT_DBUS
#include <QDBusConnection>
#endif
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#ifdef Q_OS_WIN
#include <windows.h>
#endif
#ifdef NUVALET_HAVE_QT_DBUS
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using ExpectedPlacement::AsShown;
using PopupConstants::SlideDuration;
using namespace ScreenConstants;

namespace {

// The data tables below are worked out for this size; changing it means recalculating their
// rectangles and content positions.
const QSize ContentMinimum(350, 150);

#ifdef NUVALET_HAVE_QT_DBUS
/**
 * Qt hands accessibility events on only while an assistive technology listens. A private
 * message bus, on which the test plays the desktop's accessibility registry, switches Qt's
 * bridge on for this process alone. The bus has to exist before the QApplication.
 */
class AccessibilityBus
{
public:
    // Starts dbus-daemon as a child process and reads the bus address from its standard output
    // through a pipe. On any failure the environment stays as it was and IsRunning() is false, so
    // the tests can go on without a bus.
    AccessibilityBus()
    {
        int output[2];
        if (pipe(output) != 0)
            return;
        daemonPid = fork();
        if (daemonPid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlives a crashed test
            // The daemon prints its address to descriptor 1, which from here on is the pipe.
            dup2(output[1], STDOUT_FILENO);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, STDERR_FILENO);
                close(null);
            }
            close(output[0]);
            close(output[1]);
            execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1",
                static_cast<char*>(nullptr));
            // Reached only if exec failed. _exit skips the exit handlers and stream buffers
            // inherited from the test process, and ending closes the pipe, so the parent reads an
            // empty address.
            _exit(127);
        }
        // The parent's own copy of the write end has to go, or the read below would never see the
        // end of the pipe if the daemon failed to start.
        close(output[1]);
        QByteArray address;
        char c;
        // Blocks until a whole line has come or the pipe ends. The check of the process id skips
        // the loop after a failed fork.
        while (daemonPid > 0 && read(output[0], &c, 1) == 1 && c != '\n')
            address.append(c);
        close(output[0]);
        if (address.isEmpty())
            return;
        // Both the registry object below and Qt's bridge find the session bus through this
        // variable.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        // Otherwise Qt waits for a screen reader to be switched on in the registry's status.
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        running = true;
    }

    // Waiting reaps the child so that no zombie remains. This also holds for a child whose exec
    // failed: it keeps its process id until it is waited for.
    ~AccessibilityBus()
    {
        if (daemonPid > 0) {
            kill(daemonPid, SIGTERM);
            waitpid(daemonPid, nullptr, 0);
        }
    }

    // A copy would signal and wait for the same process a second time.
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    bool IsRunning() const { return running; }

private:
    // Stays -1 until fork() and also after a failed one, so the destructor signals nothing then.
    pid_t daemonPid = -1;
    bool running = false;
};

/** Tells Qt's bridge where the accessibility bus is: the private session bus itself. */
class AccessibilityRegistry : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Bus")

public:
    // Exports the object before claiming the name, so that whoever finds the name can already call
    // it. False if either step fails.
    bool Register()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.registerObject(
                   QStringLiteral("/org/a11y/bus"), this, QDBusConnection::ExportAllSlots)
            && bus.registerService(QStringLiteral("org.a11y.Bus"));
    }

public Q_SLOTS:
    // Callable over D-Bus as an exported slot. It returns the address that AccessibilityBus put in
    // the environment, so the session bus doubles as the accessibility bus.
    QString GetAddress() const
    {
        return QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS"));
    }
};
#endif

// The object pointer serves for comparison only and is not dereferenced, so it may refer to
// something already destroyed.
struct AccessibilityUpdate
{
    QObject* object;
    QAccessible::Event type;
};
// Global because an update handler is a plain function without a context argument.
QVector<AccessibilityUpdate> accessibilityUpdates;

// While installed, this takes the events in place of Qt's bridge. The event is valid only during
// the call, hence the copied fields.
void RecordAccessibilityUpdate(QAccessibleEvent* event)
{
    accessibilityUpdates.append({ event->object(), event->type() });
}

} // namespace

class PopupPlacementTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void slide_data();
    void slide();
    void slideOutFollowsMovedTaskbar_data();
    void slideOutFollowsMovedTaskbar();
    void contentLargerThanMinimumIsCut_data();
    void contentLargerThanMinimumIsCut();
    void takesNoFocusFromHost();
    void alertsAssistiveTechnology();

private:
    TestAnimationDriver driver;
};

// The data tables hold absolute screen coordinates, which are right for one screen setup only.
void PopupPlacementTest::initTestCase()
{
    WorkArea::RequireTestScreen();
}

// The work area is put back once, at the end. Between tests it stays as last set, so a test that
// depends on placement has to set its own first.
void PopupPlacementTest::cleanupTestCase()
{
    WorkArea::Restore();
}

void PopupPlacementTest::slide_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("full");
    QTest::addColumn<QRect>("collapsed");
    QTest::addColumn<QRect>("halfway");
    // Where the content sits at the collapsed and halfway rectangles: pinned to the
    // popup's bottom-right for a taskbar at the top or left, else at the origin.
    QTest::addColumn<QPoint>("contentCollapsed");
    QTest::addColumn<QPoint>("contentHalfway");

    // The top edge travels to the last row of the full rectangle, 149 below 879, which is 1028.
    // Halfway it has gone 74 of these, to 953, with a height of 75.
    QTest::newRow("bottom") << BottomTaskbar << QRect(1559, 879, 350, 150)
                            << QRect(1559, 1028, 350, 0) << QRect(1559, 953, 350, 75)
                            << QPoint(0, 0) << QPoint(0, 0);
    // The top edge stays at 50 and the height shrinks from 150 to 75 to 0. Content pinned to the
    // bottom sits at 75 - 150 = -75 halfway and at -150 when collapsed.
    QTest::newRow("top") << TopTaskbar << QRect(1559, 50, 350, 150) << QRect(1559, 50, 350, 0)
                         << QRect(1559, 50, 350, 75) << QPoint(0, -150) << QPoint(0, -75);
    QTest::newRow("left") << LeftTaskbar << QRect(70, 919, 350, 150) << QRect(70, 919, 0, 150)
                          << QRect(70, 919, 175, 150) << QPoint(-350, 0) << QPoint(-175, 0);
    // As at the bottom, but along x: the left edge goes from 1499 to the last column, 1499 + 349 =
    // 1848, and halfway to 1499 + 174 = 1673.
    QTest::newRow("right") << RightTaskbar << QRect(1499, 919, 350, 150) << QRect(1848, 919, 0, 150)
                           << QRect(1673, 919, 175, 150) << QPoint(0, 0) << QPoint(0, 0);
    // With no taskbar the popup slides at the right edge of the screen, as for a taskbar on the
    // right.
    QTest::newRow("none") << Screen << QRect(1559, 919, 350, 150) << QRect(1908, 919, 0, 150)
                          << QRect(1733, 919, 175, 150) << QPoint(0, 0) << QPoint(0, 0);
}

void PopupPlacementTest::slide()
{
    QFETCH(QRect, available);
    QFETCH(QRect, full);
    QFETCH(QRect, collapsed);
    QFETCH(QRect, halfway);
    QFETCH(QPoint, contentCollapsed);
    QFETCH(QPoint, contentHalfway);

    QVERIFY(WorkArea::Set(available));
    PopupUnderTest t(ContentMinimum);

    // A collapsed window is unmapped, so it is never exposed: only its geometry counts.
    t.popup->SmoothShow();
    QVERIFY(t.window->isVisible());
    // The platform may apply a geometry late, so the comparison is retried. AsShown gives the
    // rectangle to expect on screen for one that has no width or no height.
    QTRY_COMPARE_WITH_TIMEOUT(t.window->geometry(), AsShown(collapsed), SettleTimeout);
    // Content pinned to the bottom-right follows a collapsed rectangle the platform grew.
    const QSize grown = AsShown(collapsed).size() - collapsed.size();
    // Content at the origin does not move. Otherwise it shifts by the growth: if 350x0 were shown
    // as 350x1, the top row's (0, -150) would become (0, -149).
    const QPoint contentShown = contentCollapsed.isNull()
        ? QPoint()
        : contentCollapsed + QPoint(grown.width(), grown.height());
    QTRY_COMPARE_WITH_TIMEOUT(t.content->pos(), contentShown, SettleTimeout);
    driver.Step(SlideDuration / 2);
    QTRY_COMPARE_WITH_TIMEOUT(t.window->geometry(), halfway, SettleTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(t.content->pos(), contentHalfway, SettleTimeout);
    driver.Step(SlideDuration / 2);
    QTRY_COMPARE_WITH_TIMEOUT(t.window->geometry(), full, SettleTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(
        t.content->geometry(), QRect(QPoint(0, 0), ContentMinimum), SettleTimeout);
    QVERIFY(QTest::qWaitForWindowExposed(t.window));
    // The native window has to agree with the widget's own idea of its geometry.
    QTRY_COMPARE_WITH_TIMEOUT(t.window->windowHandle()->geometry(), full, SettleTimeout);

    t.popup->SmoothHide();
    // Nothing has been stepped yet, so the slide out must begin from the full rectangle without a
    // jump.
    QTRY_COMPARE_WITH_TIMEOUT(t.window->geometry(), full, SettleTimeout);
    driver.Step(SlideDuration / 2);
    QTRY_COMPARE_WITH_TIMEOUT(t.window->geometry(), halfway, SettleTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(t.content->pos(), contentHalfway, SettleTimeout);
    // The window may disappear only at the end of the slide, not when hiding is asked for.
    QVERIFY(t.window->isVisible());
    driver.Step(SlideDuration / 2);
    QVERIFY(!t.window->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(t.window->geometry(), AsShown(collapsed), SettleTimeout);
    // One showing and hiding gives a single report.
    QCOMPARE(t.reasons.size(), 1);
}

// The full and collapsed rectangles are those for the work area at the time of hiding, not of
// showing.
void PopupPlacementTest::slideOutFollowsMovedTaskbar_data()
{
    QTest::addColumn<QRect>("availableAtShow");
    QTest::addColumn<QRect>("availableAtHide");
    QTest::addColumn<QRect>("full");
    QTest::addColumn<QRect>("collapsed");
    QTest::addColumn<QPoint>("contentHalfway");

    QTest::newRow("bottom to left") << BottomTaskbar << LeftTaskbar << QRect(70, 919, 350, 150)
                                    << QRect(70, 919, 0, 150) << QPoint(-175, 0);
    QTest::newRow("top to right") << TopTaskbar << RightTaskbar << QRect(1499, 919, 350, 150)
                                  << QRect(1848, 919, 0, 150) << QPoint(0, 0);
}

void PopupPlacementTest::slideOutFollowsMovedTaskbar()
{
    QFETCH(QRect, availableAtShow);
    QFETCH(QRect, availableAtHide);
    QFETCH(QRect, full);
    QFETCH(QRect, collapsed);
    QFETCH(QPoint, contentHalfway);

    QVERIFY(WorkArea::Set(availableAtShow));
    PopupUnderTest t(ContentMinimum);
    t.popup->SmoothShow();
    driver.Step(SlideDuration);
    // Makes sure that the popup starts somewhere else; otherwise the comparison after SmoothHide
    // would pass without any move.
    QVERIFY(t.window->geometry() != full);

    QVERIFY(WorkArea::Set(availableAtHide));
    t.popup->SmoothHide();
    // No time has been stepped since SmoothHide, so the popup has to take its new place before it
    // starts to slide.
    QTRY_COMPARE_WITH_TIMEOUT(t.window->geometry(), full, SettleTimeout);
    driver.Step(SlideDuration / 2);
    QTRY_COMPARE_WITH_TIMEOUT(t.content->pos(), contentHalfway, SettleTimeout);
    driver.Step(SlideDuration / 2);
    QVERIFY(!t.window->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(t.window->geometry(), AsShown(collapsed), SettleTimeout);
    QCOMPARE(t.reasons.size(), 1);
}

void PopupPlacementTest::contentLargerThanMinimumIsCut_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("full");
    QTest::addColumn<QPoint>("contentPosition");

    // The part beyond the popup is cut away from the side away from the taskbar.
    QTest::newRow("bottom") << BottomTaskbar << QRect(1559, 879, 350, 150) << QPoint(0, 0);
    // Content of 500x300 pinned to the bottom-right of a 350x150 popup starts at 350 - 500 = -150
    // and 150 - 300 = -150, so its top and left parts are cut.
    QTest::newRow("top") << TopTaskbar << QRect(1559, 50, 350, 150) << QPoint(-150, -150);
    QTest::newRow("left") << LeftTaskbar << QRect(70, 919, 350, 150) << QPoint(-150, -150);
    QTest::newRow("right") << RightTaskbar << QRect(1499, 919, 350, 150) << QPoint(0, 0);
}

void PopupPlacementTest::contentLargerThanMinimumIsCut()
{
    QFETCH(QRect, available);
    QFETCH(QRect, full);
    QFETCH(QPoint, contentPosition);

    QVERIFY(WorkArea::Set(available));
    const QSize contentSize(500, 300);
    PopupUnderTest t(ContentMinimum);
    // Resized beyond its minimum: the popup must still take its size from the minimum, while the
    // content keeps its own.
    t.content->resize(contentSize);
    t.popup->SmoothShow();
    driver.Step(SlideDuration);

    QTRY_COMPARE_WITH_TIMEOUT(t.window->geometry(), full, SettleTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(
        t.content->geometry(), QRect(contentPosition, contentSize), SettleTimeout);

    t.popup->SmoothHide();
    driver.Step(SlideDuration);
    // A full slide in and out must leave the content's size alone.
    QCOMPARE(t.content->size(), contentSize);
}

void PopupPlacementTest::takesNoFocusFromHost()
{
    QVERIFY(WorkArea::Set(BottomTaskbar));
    QWidget host;
    auto* edit = new QLineEdit(&host);
    (new QVBoxLayout(&host))->addWidget(edit);
    host.setGeometry(100, 100, 300, 100);
    host.show();
    host.activateWindow();
    // Without an active host at the start, the later checks would not show that the popup left it
    // alone.
    QVERIFY(QTest::qWaitForWindowActive(&host));
    edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edit);

    PopupUnderTest t(ContentMinimum);
    t.popup->SmoothShow();
    driver.Step(SlideDuration);
    QVERIFY(QTest::qWaitForWindowExposed(t.window));
    // Activation arrives from the X server asynchronously: give it time to go wrong.
    QTest::qWait(100);

    QCOMPARE(QApplication::activeWindow(), &host);
    QCOMPARE(QApplication::focusWidget(), edit);
    QVERIFY(!t.window->isActiveWindow());

    t.popup->SmoothHide();
    driver.Step(SlideDuration);
    // Hiding a window can also make the window manager activate another one, so this gets time to
    // happen too.
    QTest::qWait(50);
    QCOMPARE(QApplication::activeWindow(), &host);
    QCOMPARE(t.reasons.size(), 1);
}

void PopupPlacementTest::alertsAssistiveTechnology()
{
#ifdef Q_OS_WIN
    // A screen reader starts by asking a window for its UI Automation root, which switches
    // Qt's accessibility on.
    constexpr LPARAM UiaRootObjectId = -25;
    QWidget window;
    // winId() creates the native window that the message needs as its target.
    SendMessageW(reinterpret_cast<HWND>(window.winId()), WM_GETOBJECT, 0, UiaRootObjectId);
#endif
    // The bridge switches itself on once it has reached the bus.
    if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 2000))
        QSKIP("no accessibility bus: dbus-daemon is missing");

    PopupUnderTest t(ContentMinimum);
    accessibilityUpdates.clear();
    // Keeps the previous handler so that it can be put back before the check below, which returns
    // from the function on failure.
    const QAccessible::UpdateHandler previous
        = QAccessible::installUpdateHandler(RecordAccessibilityUpdate);
    t.popup->SmoothShow();
    driver.Step(SlideDuration);
    t.popup->SmoothHide();
    driver.Step(SlideDuration);
    QAccessible::installUpdateHandler(previous);

    // Counts alerts from the popup's window only, since other events and objects are recorded as
    // well. Two would mean that the hide, or a second step of the show, alerted again.
    const auto alerts = std::count_if(accessibilityUpdates.cbegin(), accessibilityUpdates.cend(),
        [&t](const AccessibilityUpdate& update) {
            return update.object == t.window && update.type == QAccessible::Alert;
        });
    QCOMPARE(alerts, 1);
}

// Written out instead of QTEST_MAIN because the bus has to be set up before the QApplication.
// Destruction runs in reverse, so the application is gone before the daemon is stopped.
int main(int argc, char** argv)
{
#ifdef NUVALET_HAVE_QT_DBUS
    const AccessibilityBus bus;
#endif
    QApplication app(argc, argv);
#ifdef NUVALET_HAVE_QT_DBUS
    AccessibilityRegistry registry;
    // A failure here is only a warning: the placement tests do not need the bus, and
    // alertsAssistiveTechnology() skips itself if accessibility stays inactive.
    if (bus.IsRunning() && !registry.Register())
        qWarning("the accessibility registry could not be registered");
#endif
    QTEST_DISABLE_KEYPAD_NAVIGATION
    PopupPlacementTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_popupplacement.moc"
