#include "FakeNotification.h"

FakeNotification::FakeNotification() = default;

FakeNotification::FakeNotification(const QString& title, const QString& message)
    : title(title)
    , message(message)
{ }

QString FakeNotification::GetLaunchButtonText() const
{
    ++calls.launchButtonText;
    return launchText;
}

QString FakeNotification::GetRemindButtonText() const
{
    ++calls.remindButtonText;
    return remindText;
}

QString FakeNotification::GetTitle() const
{
    ++calls.title;
    return title;
}

QString FakeNotification::GetInformativeMessage() const
{
    ++calls.informativeMessage;
    return message;
}

bool FakeNotification::IsLaunchButtonVisible() const
{
    ++calls.launchButtonVisible;
    return launchVisible;
}

void FakeNotification::Launch()
{
    ++calls.launch;
    if (onLaunch)
        onLaunch();
}

void FakeNotification::RemindLater()
{
    ++calls.remindLater;
    if (onRemindLater)
        onRemindLater();
}
