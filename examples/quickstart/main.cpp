// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include <Nuvalet/INotification.h>
#include <Nuvalet/PresenterFactory.h>

#include <QApplication>
#include <QTimer>

using namespace Tarkel::Nuvalet;

class UpdateNotification : public INotification
{
public:
    QString GetLaunchButtonText() const override { return QStringLiteral("Install now"); }
    QString GetRemindButtonText() const override { return QStringLiteral("Remind me later"); }
    QString GetTitle() const override { return QStringLiteral("Update available"); }
    QString GetInformativeMessage() const override
    {
        return QStringLiteral("Version 2.4 is ready to install.");
    }
    bool IsLaunchButtonVisible() const override { return true; }
    void Launch() override { qInfo("Installing the update"); }
    void RemindLater() override { qInfo("Asking again tomorrow"); }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Standard widget (flags 0); the popup hides itself after 8 s.
    auto presenter = Presenter::Factory::GetInstance().CreateNativePresenterOrCustomWithParams(
        8000, 0, QString());
    presenter->Show(std::make_shared<UpdateNotification>());
    // A popup is no window that keeps the application running: quit once it has gone.
    QTimer::singleShot(10000, &app, &QApplication::quit);
    return app.exec();
}
