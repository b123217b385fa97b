// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_FAKENOTIFICATION_H
#define NUVALET_FAKENOTIFICATION_H

#include <Nuvalet/INotification.h>

#include <QStringList>

#include <functional>

/** A notification that counts every call made to it and can run a hook in each action. */
class FakeNotification : public Tarkel::Nuvalet::INotification
{
public:
    struct Calls
    {
        int launchButtonText = 0;
        int remindButtonText = 0;
        int title = 0;
        int informativeMessage = 0;
        int launchButtonVisible = 0;
        int launch = 0;
        int remindLater = 0;

        int Queries() const
        {
            return launchButtonText + remindButtonText + title + informativeMessage
                + launchButtonVisible;
        }
    };

    FakeNotification();
    FakeNotification(const QString& title, const QString& message);

    QString GetLaunchButtonText() const override;
    QString GetRemindButtonText() const override;
    QString GetTitle() const override;
    QString GetInformativeMessage() const override;
    bool IsLaunchButtonVisible() const override;
    void Launch() override;
    void RemindLater() override;

    QString launchText = QStringLiteral("Open");
    QString remindText = QStringLiteral("Later");
    QString title = QStringLiteral("A title");
    QString message = QStringLiteral("A message");
    bool launchVisible = true;
    std::function<void()> onLaunch;
    std::function<void()> onRemindLater;

    mutable Calls calls;
    /** The name of every operation called, in call order: "GetTitle", "Launch", ... */
    mutable QStringList log;
    /** Off for a notification shown thousands of times, whose log would only grow. */
    bool keepsLog = true;

private:
    void Record(const QString& operation) const;
};

#endif // NUVALET_FAKENOTIFICATION_H
