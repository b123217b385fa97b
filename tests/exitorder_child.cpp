// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
// A host that keeps its presenter or popup in a global and leaves main() with it, so
// that the popup outlives the QApplication. Run by tst_exitorder, one mode per run.
#include "FakeNotification.h"
#include "PopupLookup.h"

#include <Nuvalet/NotificationPopup.h>
#include <Nuvalet/PresenterFactory.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

using Tarkel::Nuvalet::IPresenter;
using Tarkel::Nuvalet::NotificationPopup;
using Tarkel::Nuvalet::Presenter::Factory;

std::shared_ptr<IPresenter> globalPresenter;

namespace {

enum ExitCode
{
    Success,
    BadMode,
    NoPopup,
    PopupStayed,
    NotificationHeld,
    PopupLeft
};

const char* const Failures[] = {
    "",
    "unknown mode",
    "no popup on screen",
    "the popup stayed on screen after its presenter was dropped",
    "the notification was still held after the application ended",
    "the popup dropped inside the action was never deleted",
};

bool actionPopupDestroyed = false;

QWidget* FindPopup()
{
    const QWidgetList popups = PopupLookup::Windows();
    return popups.isEmpty() ? nullptr : popups.first();
}

void ShowPopup()
{
    static std::shared_ptr<NotificationPopup> popup;
    auto* content = new QLabel(QStringLiteral("Content"));
    content->setMinimumSize(300, 80);
    popup = std::make_shared<NotificationPopup>(content, true);
    popup->SmoothShow();
}

void ShowPresenter(const std::shared_ptr<FakeNotification>& notification)
{
    globalPresenter = Factory::GetInstance().CreatePresenter(QString());
    globalPresenter->Show(notification);
}

int Run(const QString& mode, std::weak_ptr<FakeNotification>& shown)
{
    auto notification = std::make_shared<FakeNotification>();
    shown = notification;
    if (mode == QLatin1String("presenter")) {
        ShowPresenter(notification);
    } else if (mode == QLatin1String("popup")) {
        ShowPopup();
    } else if (mode == QLatin1String("dropped-in-action")) {
        notification->onLaunch = [] {
            globalPresenter.reset();
        };
        ShowPresenter(notification);
    } else {
        return BadMode;
    }
    notification.reset();

    // Leave in the middle of the slide-in. Not through QCoreApplication::quit(), which
    // closes every window first under Qt 6.
    QEventLoop loop;
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();

    QWidget* popup = FindPopup();
    if (!popup || !popup->isVisible())
        return NoPopup;
    if (mode == QLatin1String("dropped-in-action")) {
        // The popup leaves the screen at once and waits for the event loop, which never
        // runs again, to be deleted.
        auto* launch = popup->findChild<QPushButton*>(QStringLiteral("launchButton"));
        if (!launch)
            return NoPopup;
        QObject::connect(popup, &QObject::destroyed, [] { actionPopupDestroyed = true; });
        QTest::mouseClick(launch, Qt::LeftButton);
        if (popup->isVisible())
            return PopupStayed;
    }
    return Success;
}

} // namespace

int main(int argc, char** argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    std::weak_ptr<FakeNotification> shown;
    int result = Success;
    {
        QApplication app(argc, argv);
        result = Run(mode, shown);
    }
    // The application's end deleted the content widgets and the popup left behind by
    // the action; only a presenter still alive holds its notification now.
    const long held = mode == QLatin1String("presenter") ? 1 : 0;
    if (result == Success && shown.use_count() != held)
        result = NotificationHeld;
    if (result == Success && mode == QLatin1String("dropped-in-action") && !actionPopupDestroyed)
        result = PopupLeft;
    if (result != Success)
        std::fprintf(stderr, "exitorder_child: %s\n", Failures[result]);
    return result;
}
