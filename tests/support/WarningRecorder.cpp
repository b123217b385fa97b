// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "WarningRecorder.h"

#include <QtGlobal>

namespace {

// Routes Qt's messages through a plain function, which reaches the live recorder's list and the
// handler it replaced through these file-level pointers.
QStringList* currentWarnings = nullptr;
QtMessageHandler previousHandler = nullptr;

void Record(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        && !message.startsWith(QLatin1String("This plugin does not support")))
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
