// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "NativeGeometry.h"
#include "PopupConstants.h"
#include "PopupTestFixture.h"
#include "PopupUnderTest.h"
#include "RealInput.h"
#include "ScreenConstants.h"
#include "TestAnimationDriver.h"
#include "WorkArea.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <memory>
#include <windows.h>

using PopupConstants::SlideDuration;
using ScreenConstants::BottomTaskbar;
using ScreenConstants::LeftTaskbar;
using ScreenConstants::RightTaskbar;
using ScreenConstants::TopTaskbar;

namespace {

const QSize ContentMinimum(350, 150);

HWND Handle(QWidget* window)
{
    return reinterpret_cast<HWND>(window->winId());
}

} // namespace

// The popup's window as Windows itself sees it, read through the Win32 API rather than
// Qt's idea of it.
class Win32WindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void notificationWindow();
    void framesStayInPlace_data();
    void framesStayInPlace();
    void neverActivated();

private:
    std::unique_ptr<TestAnimationDriver> driver;
};

void Win32WindowTest::initTestCase()
{
    driver = std::make_unique<TestAnimationDriver>();
}

void Win32WindowTest::cleanupTestCase()
{
    driver.reset();
    // The click left the pointer in the corner, where the next test's popups go, and the
    // work area is wine's, which the next test program starts from.
    PopupTestFixture::MovePointerAway();
    WorkArea::Restore();
}

// Above every other window, and a tool window: no taskbar button, no Alt+Tab entry.
void Win32WindowTest::notificationWindow()
{
    PopupUnderTest t(ContentMinimum);
    t.popup->SmoothShow();
    driver->Step(SlideDuration);
    const LONG_PTR style = GetWindowLongPtrW(Handle(t.window), GWL_EXSTYLE);
    QVERIFY(style & WS_EX_TOPMOST);
    QVERIFY(style & WS_EX_TOOLWINDOW);
    QVERIFY(!(style & WS_EX_APPWINDOW));
    QVERIFY(IsWindowVisible(Handle(t.window)));
}

void Win32WindowTest::framesStayInPlace_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("full");

    QTest::newRow("bottom") << BottomTaskbar << QRect(1559, 879, 350, 150);
    QTest::newRow("top") << TopTaskbar << QRect(1559, 50, 350, 150);
    QTest::newRow("left") << LeftTaskbar << QRect(70, 919, 350, 150);
    QTest::newRow("right") << RightTaskbar << QRect(1499, 919, 350, 150);
}

// Windows cannot show an empty window: no frame of a slide in or out may make up for that
// by reaching outside the popup's place, onto the taskbar.
void Win32WindowTest::framesStayInPlace()
{
    QFETCH(QRect, available);
    QFETCH(QRect, full);

    QVERIFY(WorkArea::Set(available));
    PopupUnderTest t(ContentMinimum);
    const HWND window = Handle(t.window);
    t.popup->SmoothShow();
    for (int elapsed = 0; elapsed < SlideDuration; elapsed += 50) {
        QVERIFY2(full.contains(NativeGeometry::Of(t.window)),
            qPrintable(QStringLiteral("slide-in at %1 ms").arg(elapsed)));
        driver->Step(50);
    }
    QCOMPARE(NativeGeometry::Of(t.window), full);
    t.popup->SmoothHide();
    for (int elapsed = 0; IsWindowVisible(window) && elapsed <= SlideDuration; elapsed += 50) {
        QVERIFY2(full.contains(NativeGeometry::Of(t.window)),
            qPrintable(QStringLiteral("slide-out at %1 ms").arg(elapsed)));
        driver->Step(50);
    }
    QVERIFY(!IsWindowVisible(window));
}

// The host's window stays the foreground window while popups show, and after a click on one.
void Win32WindowTest::neverActivated()
{
    QVERIFY(WorkArea::Set(BottomTaskbar));
    QWidget host;
    host.setGeometry(100, 100, 300, 100);
    host.show();
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    QTRY_COMPARE(GetForegroundWindow(), Handle(&host));

    PopupUnderTest first(ContentMinimum);
    PopupUnderTest second(ContentMinimum);
    first.popup->SmoothShow();
    second.popup->SmoothShow();
    driver->Step(SlideDuration);
    QTest::qWait(200);
    QCOMPARE(GetForegroundWindow(), Handle(&host));

    // A real click, through the system's input queue.
    QVERIFY(RealInput::Click(NativeGeometry::Of(first.window).center()));
    QTest::qWait(300);
    QCOMPARE(GetForegroundWindow(), Handle(&host));
    QVERIFY(host.isActiveWindow());
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTEST_DISABLE_KEYPAD_NAVIGATION
    Win32WindowTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_win32window.moc"
