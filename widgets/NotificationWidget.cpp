// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "NotificationWidget.h"

#include "ContentAction.h"
#include "ContentDescription.h"
#include "MarkupFilter.h"
#include "ui_NotificationWidget.h"

#include <Nuvalet/INotification.h>
#include <Nuvalet/NotificationText.h>

namespace Tarkel::Nuvalet::Presenter {

NotificationWidget::NotificationWidget(std::shared_ptr<INotification> notification, QWidget* parent)
    : QFrame(parent, {})
    , ui(std::make_unique<Ui::NotificationWidget>())
    , notification(std::move(notification))
{
    ui->setupUi(this);
    // Texts and background from one palette: on a translucent popup, texts without a
    // background of their own would stand on whatever window lies behind the popup. A style
    // sheet that gives the widget a background or border takes this over.
    setAutoFillBackground(true);
    if (this->notification) {
        SetNotificationText(ui->title, this->notification->GetTitle());
        SetNotificationText(ui->informativeMessage, this->notification->GetInformativeMessage());
        ui->launchButton->setText(MarkupFilter::Cut(this->notification->GetLaunchButtonText()));
        ui->remindButton->setText(MarkupFilter::Cut(this->notification->GetRemindButtonText()));
        ui->launchButton->setVisible(this->notification->IsLaunchButtonVisible());
    }
    ContentDescription::Apply(this, ui->title, ui->informativeMessage);
    connect(ui->launchButton, &QAbstractButton::clicked,
        [this] { ContentAction::Run(this, this->notification, &INotification::Launch); });
    connect(ui->remindButton, &QAbstractButton::clicked,
        [this] { ContentAction::Run(this, this->notification, &INotification::RemindLater); });
}

// Members go in reverse order: the notification first, then the form; QFrame then
// deletes the children.
NotificationWidget::~NotificationWidget() = default;

} // namespace Tarkel::Nuvalet::Presenter
