// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "QtBasedPresenter.h"

#include "../popup/NotificationPopup_p.h"
#include "../widgets/ContentAction.h"
#include "../widgets/FlexibleNotificationWidget.h"
#include "../widgets/NotificationWidget.h"

#include <Nuvalet/INotification.h>
#include <Nuvalet/NotificationPopup.h>

#include <QPointer>
#include <QWidget>

#include <set>
#include <utility>

namespace Tarkel::Nuvalet::Presenter {

namespace {

// A popup whose content is still inside the action that made its presenter let go
// (the host showed another notification or dropped the presenter from Launch) must
// not be deleted under the click; it leaves the screen at once and goes later.
struct PopupDisposer
{
    void operator()(NotificationPopup* popup) const
    {
        if (ContentAction::IsRunning(content))
            NotificationPopupPrivate::Get(popup)->HideAndDeleteLater();
        else
            delete popup;
    }

    QPointer<QWidget> content; // the popup's, built by the widget factory
};

} // namespace

class QtBasedPresenterPrivate
{
public:
    int autoHideTimeout = NotificationPopup::DefaultAutoHideTimeout;
    WidgetFactory widgetFactory;
    std::unique_ptr<NotificationPopup, PopupDisposer> popup;
    std::shared_ptr<INotification> notification;
};

QtBasedPresenter::QtBasedPresenter()
    : QtBasedPresenter(DefaultWidgetFactory())
{ }

QtBasedPresenter::QtBasedPresenter(const WidgetFactory& widgetFactory)
    : d(std::make_unique<QtBasedPresenterPrivate>())
{
    d->widgetFactory = widgetFactory;
}

// The private's members go in reverse order: notification, popup, widget factory.
QtBasedPresenter::~QtBasedPresenter() = default;

void QtBasedPresenter::Show(std::shared_ptr<INotification> notification)
{
    if (!notification)
        return;
    // Held until the popup owns it, so that a failing allocation leaks nothing.
    std::unique_ptr<QWidget> widget(d->widgetFactory(notification));
    auto* popup = new NotificationPopup(widget.get(), true);
    QWidget* content = widget.release();
    popup->SetAutoHideTimeout(d->autoHideTimeout);
    // The presenter takes its new state before any host code runs: letting go of the previous
    // notification and its popup runs their destructors, which may show another notification
    // here (replacing the popup just built) or drop this presenter.
    auto previous = std::exchange(d->popup, decltype(d->popup)(popup, { content }));
    const auto previousNotification = std::exchange(d->notification, std::move(notification));
    // Off the screen first, so that the new popup may take its place.
    if (previous)
        NotificationPopupPrivate::Get(previous.get())->TakeOffScreen();
    popup->SmoothShow();
    // Last, with nothing left to do: previousNotification, then previous go.
}

void QtBasedPresenter::Hide(std::shared_ptr<INotification> notification)
{
    if (d->popup && notification && notification == d->notification)
        d->popup->SmoothHide();
}

bool QtBasedPresenter::IsSupported(int code)
{
    // A function-local static is initialised once, safely against concurrent first calls.
    static const std::set<int> supportedCodes { 0 };
    return supportedCodes.count(code) != 0;
}

void QtBasedPresenter::SetAutoHideTimeout(int timeout)
{
    d->autoHideTimeout = timeout;
}

WidgetFactory QtBasedPresenter::DefaultWidgetFactory()
{
    return [](std::shared_ptr<INotification> notification) -> QWidget* {
        return new NotificationWidget(std::move(notification), nullptr);
    };
}

WidgetFactory QtBasedPresenter::CustomWidgetFactory(const QString& name)
{
    return [name](std::shared_ptr<INotification> notification) -> QWidget* {
        auto* widget = new FlexibleNotificationWidget(std::move(notification), nullptr);
        widget->setObjectName(name);
        return widget;
    };
}

} // namespace Tarkel::Nuvalet::Presenter
