// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "RealInput.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace RealInput {

namespace {

#ifdef Q_OS_WIN
bool Send(DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return SendInput(1, &input, sizeof(INPUT)) == 1;
}
#else
bool Xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

QStringList MoveArguments(const QPoint& global)
{
    // --sync: back once the pointer is there.
    return { QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
        QString::number(global.y()) };
}
#endif

} // namespace

bool IsAvailable()
{
#ifdef Q_OS_WIN
    return true;
#else
    return QGuiApplication::platformName() == QLatin1String("xcb")
        && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
#endif
}

bool MovePointer(const QPoint& global)
{
#ifdef Q_OS_WIN
    // The move itself goes through the input queue as well, as a mouse's would.
    return SetCursorPos(global.x(), global.y()) && Send(MOUSEEVENTF_MOVE);
#else
    return Xdotool(MoveArguments(global));
#endif
}

bool Click(const QPoint& global)
{
#ifdef Q_OS_WIN
    return MovePointer(global) && Send(MOUSEEVENTF_LEFTDOWN) && Send(MOUSEEVENTF_LEFTUP);
#else
    return Xdotool(MoveArguments(global) << QStringLiteral("click") << QStringLiteral("1"));
#endif
}

} // namespace RealInput
