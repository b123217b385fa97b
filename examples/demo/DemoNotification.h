// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_DEMO_DEMONOTIFICATION_H
#define NUVALET_DEMO_DEMONOTIFICATION_H

#include <Nuvalet/INotification.h>

#include <QString>

#include <functional>

/** What the person typed into the control window, frozen at the moment of Show. */
struct NotificationTexts
{
    QString title;
    QString message;
    QString launchText;
    QString remindText;
    bool launchVisible = true;
};

/**
 * The demo's notification: fixed texts and two actions that only report themselves,
 * the way a host would start whatever the notification offers.
 */
class DemoNotification : public Tarkel::Nuvalet::INotification
{
public:
    using ActionReporter = std::function<void(const QString& action, const QString& title)>;

    DemoNotification(NotificationTexts texts, ActionReporter reportAction);

    QString GetLaunchButtonText() const override;
    QString GetRemindButtonText() const override;
    QString GetTitle() const override;
    QString GetInformativeMessage() const override;
    bool IsLaunchButtonVisible() const override;

    void Launch() override;
    void RemindLater() override;

private:
    NotificationTexts texts;
    ActionReporter reportAction;
};

#endif // NUVALET_DEMO_DEMONOTIFICATION_H
