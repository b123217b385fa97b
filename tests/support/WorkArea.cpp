// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "WorkArea.h"

#include "ScreenConstants.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace WorkArea {

bool IsAvailable()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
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
    const int rc = QProcess::execute(QStringLiteral("xprop"),
        { QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("_NET_WORKAREA"),
            QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_NET_WORKAREA"),
            value });
    if (rc != 0)
        return false;
    // Qt reads X events on another thread: wait for the change to arrive.
    return QTest::qWaitFor([&] { return screen->availableGeometry() == available; }, 5000);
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
