// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_NOTIFICATIONWIDGET_H
#define NUVALET_NOTIFICATIONWIDGET_H

#include <QFrame>

#include <memory>

namespace Ui {
class NotificationWidget;
}

namespace Tarkel::Nuvalet {
class INotification;
}

namespace Tarkel::Nuvalet::Presenter {

/**
 * The standard content: a title, a word-wrapped message, a remind button and a launch
 * button, captioned by the notification. Each button runs its action, then closes the
 * widget. An empty notification leaves the form's defaults, and the buttons only close.
 */
class NotificationWidget : public QFrame
{
    Q_OBJECT

public:
    NotificationWidget(std::shared_ptr<INotification> notification, QWidget* parent);
    ~NotificationWidget() override;

private:
    std::unique_ptr<Ui::NotificationWidget> ui;
    std::shared_ptr<INotification> notification;
};

} // namespace Tarkel::Nuvalet::Presenter

#endif // NUVALET_NOTIFICATIONWIDGET_H
