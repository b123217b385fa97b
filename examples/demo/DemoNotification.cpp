// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "DemoNotification.h"

#include <utility>

// Hands out the texts it was given at construction and passes its two actions, by name and with
// the title, to a callback. The texts never change afterwards, so a new text needs a new object.
DemoNotification::DemoNotification(NotificationTexts texts, ActionReporter reportAction)
    : texts(std::move(texts))
    , reportAction(std::move(reportAction))
{ }

QString DemoNotification::GetLaunchButtonText() const
{
    return texts.launchText;
}

QString DemoNotification::GetRemindButtonText() const
{
    return texts.remindText;
}

QString DemoNotification::GetTitle() const
{
    return texts.title;
}

QString DemoNotification::GetInformativeMessage() const
{
    return texts.message;
}

bool DemoNotification::IsLaunchButtonVisible() const
{
    return texts.launchVisible;
}

void DemoNotification::Launch()
{
    // Calling an empty std::function throws, so without a reporter the action does nothing.
    if (reportAction)
        reportAction(QStringLiteral("Launch"), texts.title);
}

void DemoNotification::RemindLater()
{
    if (reportAction)
        reportAction(QStringLiteral("RemindLater"), texts.title);
}
