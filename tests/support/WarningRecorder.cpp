// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "WarningRecorder.h"

#include <QtGlobal>

namespace {

// Routes Qt's messages through a plain function, which reaches the live recorder's list and the
// handler it replaced through these file-level pointers.
QStringList* currentWarnings = nullptr;
QtMessageHandler previousHandler = nullptr;

// What a platform cannot do, which is not the library's doing: the offscreen platform's
// notes, Qt 6's windows platform on each new window under wine, which lacks the per-monitor
// DPI scaling of window frames, and Qt's xcb platform asking the X server where a window is
// that a window manager moved just before the window was destroyed (seen once in about 15
// runs of a test under openbox).
bool IsPlatformNote(const QString& message)
{
    return message.startsWith(QLatin1String("This plugin does not support"))
        || message.startsWith(QLatin1String("EnableNonClientDpiScaling() failed"))
        || (message.contains(QLatin1String("XCB error: 3 (BadWindow)"))
            && message.contains(QLatin1String("(TranslateCoords)")));
}

void Record(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        && !IsPlatformNote(message))
        currentWarnings->append(message);
    previousHandler(type, context, message);
}

} // namespace

WarningRecorder::WarningRecorder()
{
    Q_ASSERT(!currentWarnings);
    // Set before the handler is installed, since Record() dereferences it at the first warning.
    // The destructor undoes the two in reverse.
    currentWarnings = &warnings;
    previousHandler = qInstallMessageHandler(Record);
}

WarningRecorder::~WarningRecorder()
{
    qInstallMessageHandler(previousHandler);
    currentWarnings = nullptr;
}
