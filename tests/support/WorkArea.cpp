// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "WorkArea.h"

#include "ScreenConstants.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#ifdef Q_OS_WIN
#include <QWindow>

#include <windows.h>
#endif

namespace WorkArea {

namespace {

#ifdef Q_OS_WIN
// Wine takes the work area from the X root window when its session starts, and again when
// the display is reset. Qt reads the screens again only on a WM_DISPLAYCHANGE that reports
// another depth or size; a real one follows, so that the next genuine change is seen too.
// The demo's scripted mode keeps a copy of its own (examples/demo/ScreenshotTour.cpp).
void ReadWorkAreaAgain(HWND qtWindow)
{
    ChangeDisplaySettingsExW(nullptr, nullptr, nullptr, CDS_RESET, nullptr);
    SendMessageW(qtWindow, WM_DISPLAYCHANGE, 0, 0);
    HDC screen = GetDC(nullptr);
    const int depth = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    SendMessageW(qtWindow, WM_DISPLAYCHANGE, WPARAM(depth),
        MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
}
#endif

} // namespace

bool IsAvailable()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("windows");
}

bool Set(const QRect& available)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    if (screen->availableGeometry() == available)
        return true;
    // CARDINAL (32c): Qt ignores the property when it has any other type.
    const QString value = QStringLiteral("%1, %2, %3, %4")
                              .arg(available.x())
                              .arg(available.y())
                              .arg(available.width())
                              .arg(available.height());
    const QStringList arguments { QStringLiteral("-root"), QStringLiteral("-f"),
        QStringLiteral("_NET_WORKAREA"), QStringLiteral("32c"), QStringLiteral("-set"),
        QStringLiteral("_NET_WORKAREA"), value };
#ifdef Q_OS_WIN
    // Wine starts a Unix program by its path, and cannot wait for it: the work area is read
    // again until it has changed.
    if (!QProcess::startDetached(QStringLiteral("/usr/bin/xprop"), arguments))
        return false;
    // Qt makes a top-level window of any other type an OLE drop target, and under wine the
    // registration stopped a test at times for good, inside COM's start of listening.
    QWindow window;
    window.setFlags(Qt::ToolTip);
    window.create();
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    return QTest::qWaitFor(
        [&] {
            ReadWorkAreaAgain(hwnd);
            return screen->availableGeometry() == available;
        },
        5000);
#else
    if (QProcess::execute(QStringLiteral("xprop"), arguments) != 0)
        return false;
    // Qt reads X events on another thread: wait for the change to arrive.
    return QTest::qWaitFor([&] { return screen->availableGeometry() == available; }, 5000);
#endif
}

void RequireTestScreen()
{
    if (!IsAvailable())
        QSKIP("needs an X server");
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), ScreenConstants::Screen);
}

void Restore()
{
    if (IsAvailable())
        QVERIFY(Set(ScreenConstants::Screen));
}

} // namespace WorkArea
