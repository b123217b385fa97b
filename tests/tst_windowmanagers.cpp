// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "DesktopSession.h"
#include "EventCounter.h"
#include "PopupConstants.h"
#include "PopupUnderTest.h"
#include "ScreenConstants.h"
#include "TestAnimationDriver.h"
#include "WorkArea.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include <memory>

using PopupConstants::Margin;
using PopupConstants::SlideDuration;

namespace {

const QSize ContentSize(350, 150);
constexpr int SettleTimeout = 5000;
// Nothing tells when a window manager has finished with a click: what it does, it does
// within this time, on this machine and on a loaded one.
constexpr int WindowManagerDelay = 300;

/**
 * Where a popup of ContentSize rests: Margin inside what @p panel leaves of the screen, by
 * the panel's edge (top or bottom), in the bottom-right corner without a panel.
 */
QRect PlaceBeside(const QRect& panel)
{
    QRect available = ScreenConstants::Screen;
    const bool top = !panel.isNull() && panel.top() == available.top();
    if (top)
        available.setTop(panel.bottom() + 1);
    else if (!panel.isNull())
        available.setBottom(panel.top() - 1);
    const int x = available.right() - Margin - ContentSize.width();
    const int y
        = top ? available.top() + Margin : available.bottom() - Margin - ContentSize.height();
    return { QPoint(x, y), ContentSize };
}

QString Describe(const QRect& r)
{
    return QStringLiteral("%1, %2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

/** A real click at @p point of the screen, through the X server as a user's. */
bool Click(const QPoint& point)
{
    return QProcess::execute(QStringLiteral("xdotool"),
               { QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(point.x()),
                   QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1") })
        == 0;
}

} // namespace

// Popups on real desktops, each a window manager with its panel as Debian packages them:
// where they rest, whether the host keeps the focus, whether they stay above its window.
class tst_WindowManagers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void restsBesideThePanel_data();
    void restsBesideThePanel();
    void hostKeepsFocusUnderPopups_data();
    void hostKeepsFocusUnderPopups();

private:
    /** Starts @p name for the test that calls it, or skips the test where it is not installed. */
    std::unique_ptr<DesktopSession> Start(const QString& name);
    /** Shows @p popup afresh and steps its slide-in until it rests at @p place. */
    bool RestsAt(PopupUnderTest& popup, const QRect& place, QRect* seen);

    std::unique_ptr<TestAnimationDriver> driver;
};

void tst_WindowManagers::initTestCase()
{
    driver = std::make_unique<TestAnimationDriver>();
    WorkArea::RequireTestScreen();
}

std::unique_ptr<DesktopSession> tst_WindowManagers::Start(const QString& name)
{
    const QString missing = DesktopSession::MissingProgram(name);
    if (!missing.isEmpty()) {
        QTest::qSkip(qPrintable(missing + QStringLiteral(" is not installed")), __FILE__, __LINE__);
        return {};
    }
    auto session = std::make_unique<DesktopSession>(name);
    if (!session->running)
        QTest::qFail("the desktop did not start", __FILE__, __LINE__);
    return session->running ? std::move(session) : nullptr;
}

bool tst_WindowManagers::RestsAt(PopupUnderTest& popup, const QRect& place, QRect* seen)
{
    // The desktop's changes reach the library through the X server: show until they have.
    return QTest::qWaitFor(
        [&] {
            popup.popup->SmoothShow();
            driver->Step(SlideDuration);
            *seen = popup.window->geometry();
            popup.popup->SmoothHide();
            driver->Step(SlideDuration);
            return *seen == place;
        },
        SettleTimeout);
}

void tst_WindowManagers::restsBesideThePanel_data()
{
    QTest::addColumn<QString>("desktop");
    // i3 frames every client, docks included, in override-redirect windows and publishes no
    // work area: the popup keeps clear of the struts of the dock inside such a frame.
    QTest::newRow("i3, i3bar at the bottom") << QStringLiteral("i3");
    QTest::newRow("i3, i3bar at the top") << QStringLiteral("i3-top");
    QTest::newRow("i3, polybar at the bottom") << QStringLiteral("i3-polybar");
    QTest::newRow("i3, polybar at the top") << QStringLiteral("i3-polybar-top");
    // Window managers that publish the work area their panels leave.
    QTest::newRow("openbox, tint2 at the bottom") << QStringLiteral("openbox-tint2");
    QTest::newRow("xfwm4, xfce4-panel at the top") << QStringLiteral("xfwm4-xfce4-panel");
}

// Shown afresh and on the screen as the panel goes and comes back, a popup rests Margin
// inside what the panel leaves.
void tst_WindowManagers::restsBesideThePanel()
{
    QFETCH(QString, desktop);
    PopupUnderTest popup(ContentSize);
    const auto session = Start(desktop);
    if (!session)
        return;
    const QRect panel = session->Panel();
    QRect seen;
    QVERIFY2(RestsAt(popup, PlaceBeside(panel), &seen),
        qPrintable(
            QStringLiteral("panel at %1, popup rests at %2").arg(Describe(panel), Describe(seen))));

    popup.popup->SmoothShow();
    driver->Step(SlideDuration);
    const auto follows = [&](const QRect& place) {
        return driver->StepUntil([&] { return popup.window->geometry() == place; }, SettleTimeout);
    };
    QVERIFY(session->HidePanel());
    QVERIFY2(follows(PlaceBeside({})),
        qPrintable(QStringLiteral("no panel, popup at ") + Describe(popup.window->geometry())));
    QVERIFY(session->ShowPanel());
    const QRect back = session->Panel();
    QVERIFY2(follows(PlaceBeside(back)),
        qPrintable(QStringLiteral("panel back at %1, popup at %2")
                       .arg(Describe(back), Describe(popup.window->geometry()))));
    popup.popup->SmoothHide();
    driver->Step(SlideDuration);
}

void tst_WindowManagers::hostKeepsFocusUnderPopups_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::newRow("i3") << QStringLiteral("i3");
    QTest::newRow("openbox") << QStringLiteral("openbox-tint2");
    QTest::newRow("xfwm4") << QStringLiteral("xfwm4-xfce4-panel");
}

// A popup over the host's maximised window: the window manager gave the host the focus, and
// it keeps it when the popup comes and when the user clicks the popup; the popup stays above
// the host, also once a click on the host has raised it.
void tst_WindowManagers::hostKeepsFocusUnderPopups()
{
    QFETCH(QString, desktop);
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed");
    PopupUnderTest popup(ContentSize);
    const auto session = Start(desktop);
    if (!session)
        return;
    const QRect place = PlaceBeside(session->Panel());
    QWidget host;
    host.setWindowTitle(QStringLiteral("host"));
    host.resize(400, 300);
    host.showMaximized();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    QTRY_VERIFY2_WITH_TIMEOUT(host.frameGeometry().contains(place),
        qPrintable(QStringLiteral("host at ") + Describe(host.frameGeometry())), SettleTimeout);
    const auto hostFrame = session->TopLevelOf(static_cast<xcb_window_t>(host.winId()));
    const auto hasFocus = [&] {
        return QGuiApplication::focusWindow() == host.windowHandle()
            && session->TopLevelOf(session->InputFocus()) == hostFrame;
    };
    const auto above = [&] {
        const QVector<xcb_window_t> stack = session->Stack();
        const int hostLevel = stack.indexOf(hostFrame);
        return hostLevel >= 0
            && stack.indexOf(static_cast<xcb_window_t>(popup.window->winId())) > hostLevel;
    };

    popup.popup->SmoothShow();
    driver->Step(SlideDuration);
    QVERIFY(QTest::qWaitForWindowExposed(popup.window));
    QTest::qWait(WindowManagerDelay);
    QVERIFY(hasFocus());
    QVERIFY(above());
    EventCounter popupClicks(popup.window->windowHandle(), QEvent::MouseButtonRelease);
    QVERIFY(Click(place.center()));
    QTRY_COMPARE(popupClicks.Count(), 1);
    QTest::qWait(WindowManagerDelay);
    QVERIFY(hasFocus());
    QVERIFY(above());

    // Beside the popup, on the host: window managers raise what is clicked.
    EventCounter hostClicks(host.windowHandle(), QEvent::MouseButtonRelease);
    QVERIFY(Click(place.center() - QPoint(place.width(), 0)));
    QTRY_COMPARE(hostClicks.Count(), 1);
    QTest::qWait(WindowManagerDelay);
    QVERIFY(hasFocus());
    QVERIFY(above());
    popup.popup->SmoothHide();
    driver->Step(SlideDuration);
}

QTEST_MAIN(tst_WindowManagers)
#include "tst_windowmanagers.moc"
