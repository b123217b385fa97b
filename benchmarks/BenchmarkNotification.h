// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_BENCHMARKNOTIFICATION_H
#define NUVALET_BENCHMARKNOTIFICATION_H

#include "Harness.h"

#include <Nuvalet/INotification.h>

namespace Tarkel::Nuvalet::Benchmarks {

/** A host's notification with fixed texts; its actions do nothing. */
class BenchmarkNotification : public INotification
{
public:
    explicit BenchmarkNotification(const NotificationTexts& texts = {});

    QString GetLaunchButtonText() const override;
    QString GetRemindButtonText() const override;
    QString GetTitle() const override;
    QString GetInformativeMessage() const override;
    bool IsLaunchButtonVisible() const override;
    void Launch() override;
    void RemindLater() override;

private:
    NotificationTexts texts;
};

} // namespace Tarkel::Nuvalet::Benchmarks

#endif // NUVALET_BENCHMARKNOTIFICATION_H
