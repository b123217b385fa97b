// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "BenchmarkNotification.h"

namespace Tarkel::Nuvalet::Benchmarks {

// Hands out strings from its own copy of the texts, so the caller's NotificationTexts may go away
// after construction. The launch button is visible throughout, and both actions are empty, so
// invoking them adds no work to a measurement.
BenchmarkNotification::BenchmarkNotification(const NotificationTexts& texts)
    : texts(texts)
{ }

QString BenchmarkNotification::GetLaunchButtonText() const
{
    return texts.launch;
}

QString BenchmarkNotification::GetRemindButtonText() const
{
    return texts.remind;
}

QString BenchmarkNotification::GetTitle() const
{
    return texts.title;
}

QString BenchmarkNotification::GetInformativeMessage() const
{
    return texts.message;
}

bool BenchmarkNotification::IsLaunchButtonVisible() const
{
    return true;
}

void BenchmarkNotification::Launch() { }

void BenchmarkNotification::RemindLater() { }

} // namespace Tarkel::Nuvalet::Benchmarks
