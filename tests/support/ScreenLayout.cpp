// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ScreenLayout.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStringList>
#include <QTest>

namespace ScreenLayout {

namespace {

constexpr char Output[] = "screen"; // Xvfb's one output

// The monitors SetMonitors() made, named after their geometries.
QStringList monitors;

bool Run(const QStringList& arguments, bool quiet = false)
{
    QProcess xrandr;
    if (!quiet)
        xrandr.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    xrandr.start(QStringLiteral("xrandr"), arguments);
    return xrandr.waitForFinished() && xrandr.exitStatus() == QProcess::NormalExit
        && xrandr.exitCode() == 0;
}

QString Name(const QRect& monitor)
{
    return QStringLiteral("Nuvalet%1x%2+%3+%4")
        .arg(monitor.width())
        .arg(monitor.height())
        .arg(monitor.x())
        .arg(monitor.y());
}

QString Geometry(const QRect& monitor)
{
    // Width/millimetres x height/millimetres + x + y, at 96 dots per inch.
    return QStringLiteral("%1/%2x%3/%4+%5+%6")
        .arg(monitor.width())
        .arg(monitor.width() * 254 / 960)
        .arg(monitor.height())
        .arg(monitor.height() * 254 / 960)
        .arg(monitor.x())
        .arg(monitor.y());
}

// RandR refuses to change a monitor: it is taken away and set anew.
bool SetMonitor(const QRect& monitor, bool primary)
{
    const QString name = Name(monitor);
    if (monitors.removeAll(name) > 0 && !Run({ QStringLiteral("--delmonitor"), name }))
        return false;
    // A monitor named with a leading '*' is the primary one.
    if (!Run({ QStringLiteral("--setmonitor"), primary ? QLatin1Char('*') + name : name,
            Geometry(monitor), QStringLiteral("none") }))
        return false;
    monitors.append(name);
    return true;
}

bool WaitForPrimary(const QRect& geometry)
{
    return QTest::qWaitFor(
        [&] {
            const QScreen* screen = QGuiApplication::primaryScreen();
            return screen && screen->geometry() == geometry;
        },
        5000);
}

} // namespace

bool CanChange()
{
#ifdef Q_OS_WIN
    return false;
#else
    return true;
#endif
}

bool SetSize(const QSize& size)
{
    const QString mode = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    const QStringList setMode { QStringLiteral("--output"), QLatin1String(Output),
        QStringLiteral("--mode"), mode };
    if (!Run(setMode, true)) {
        // A mode Xvfb did not start with: made up here, its timings mean nothing to Xvfb.
        QStringList timings { mode, QStringLiteral("60") };
        for (const int extent : { size.width(), size.height() }) {
            for (int step = 0; step < 4; ++step)
                timings.append(QString::number(extent + 8 * step));
        }
        if (!Run(QStringList { QStringLiteral("--newmode") } + timings)
            || !Run({ QStringLiteral("--addmode"), QLatin1String(Output), mode }) || !Run(setMode))
            return false;
    }
    return WaitForPrimary(QRect(QPoint(0, 0), size));
}

bool SetMonitors(const QRect& primary, const QRect& other)
{
    return SetMonitor(other, false) && SetMonitor(primary, true) && WaitForPrimary(primary);
}

bool RemoveMonitors()
{
    for (const QString& name : std::as_const(monitors)) {
        if (!Run({ QStringLiteral("--delmonitor"), name }))
            return false;
    }
    monitors.clear();
    return QTest::qWaitFor([] { return QGuiApplication::screens().size() == 1; }, 5000);
}

} // namespace ScreenLayout
