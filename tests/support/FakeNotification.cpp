// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "FakeNotification.h"

// Each query counts itself, logs its name and returns the public field behind it, so a test can
// change an answer between two calls. The actions count and log before they run their hook, so a
// hook that looks at calls or log already finds its own call there. Counters and log are mutable
// because the queries are const.
FakeNotification::FakeNotification() = default;

FakeNotification::FakeNotification(const QString& title, const QString& message)
    : title(title)
    , message(message)
{ }

QString FakeNotification::GetLaunchButtonText() const
{
    ++calls.launchButtonText;
    Record(QStringLiteral("GetLaunchButtonText"));
    return launchText;
}

QString FakeNotification::GetRemindButtonText() const
{
    ++calls.remindButtonText;
    Record(QStringLiteral("GetRemindButtonText"));
    return remindText;
}

QString FakeNotification::GetTitle() const
{
    ++calls.title;
    Record(QStringLiteral("GetTitle"));
    return title;
}

QString FakeNotification::GetInformativeMessage() const
{
    ++calls.informativeMessage;
    Record(QStringLiteral("GetInformativeMessage"));
    return message;
}

bool FakeNotification::IsLaunchButtonVisible() const
{
    ++calls.launchButtonVisible;
    Record(QStringLiteral("IsLaunchButtonVisible"));
    return launchVisible;
}

void FakeNotification::Launch()
{
    ++calls.launch;
    Record(QStringLiteral("Launch"));
    // Calling an empty std::function throws, so an unset hook is skipped.
    if (onLaunch)
        onLaunch();
}

void FakeNotification::RemindLater()
{
    ++calls.remindLater;
    Record(QStringLiteral("RemindLater"));
    if (onRemindLater)
        onRemindLater();
}

void FakeNotification::Record(const QString& operation) const
{
    // Turning the log off leaves the counters running.
    if (keepsLog)
        log.append(operation);
}
