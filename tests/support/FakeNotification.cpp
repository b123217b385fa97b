// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "FakeNotification.h"

// Answers each query from a public field, so a test can change a text or the button's visibility
// between calls. Every operation first raises its counter and logs its name, which the const
// getters can do because both members are mutable. The two actions then run their hook, if one is
// set.
FakeNotification::FakeNotification() = default;

FakeNotification::FakeNotification(const QString& title, const QString& message)
    : title(title)
    , message(message)
{ }

QString FakeNotification::GetLaunchButtonText() const
{
    ++calls.launchButtonText;
    log.append(QStringLiteral("GetLaunchButtonText"));
    return launchText;
}

QString FakeNotification::GetRemindButtonText() const
{
    ++calls.remindButtonText;
    log.append(QStringLiteral("GetRemindButtonText"));
    return remindText;
}

QString FakeNotification::GetTitle() const
{
    ++calls.title;
    log.append(QStringLiteral("GetTitle"));
    return title;
}

QString FakeNotification::GetInformativeMessage() const
{
    ++calls.informativeMessage;
    log.append(QStringLiteral("GetInformativeMessage"));
    return message;
}

bool FakeNotification::IsLaunchButtonVisible() const
{
    ++calls.launchButtonVisible;
    log.append(QStringLiteral("IsLaunchButtonVisible"));
    return launchVisible;
}

void FakeNotification::Launch()
{
    ++calls.launch;
    log.append(QStringLiteral("Launch"));
    // Counted and logged already, so the hook sees its own call; calling an empty std::function
    // would throw.
    if (onLaunch)
        onLaunch();
}

void FakeNotification::RemindLater()
{
    ++calls.remindLater;
    log.append(QStringLiteral("RemindLater"));
    if (onRemindLater)
        onRemindLater();
}
