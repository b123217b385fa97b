// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "WarningRecorder.h"

#include <QtGlobal>

namespace {

QStringList* currentWarnings = nullptr;
QtMessageHandler previousHandler = nullptr;

// What a platform cannot do, which is not the library's doing: the offscreen platform's
// notes, and Qt 6's windows platform on each new window under wine, which lacks the
// per-monitor DPI scaling of window frames.
bool IsPlatformNote(const QString& message)
{
    return message.startsWith(QLatin1String("This plugin does not support"))
        || message.startsWith(QLatin1String("EnableNonClientDpiScaling() failed"));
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
    currentWarnings = &warnings;
    previousHandler = qInstallMessageHandler(Record);
}

WarningRecorder::~WarningRecorder()
{
    qInstallMessageHandler(previousHandler);
    currentWarnings = nullptr;
}
