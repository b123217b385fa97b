// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "FlexibleNotificationWidget.h"

#include "ContentAction.h"
#include "ContentDescription.h"
#include "MarkupFilter.h"

#include <Nuvalet/INotification.h>
#include <Nuvalet/NotificationText.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

namespace Tarkel::Nuvalet::Presenter {

namespace {

QString Query(
    const std::shared_ptr<INotification>& notification, QString (INotification::*query)() const)
{
    return notification ? ((*notification).*query)() : QString();
}

} // namespace

FlexibleNotificationWidget::FlexibleNotificationWidget(
    std::shared_ptr<INotification> notification, QWidget* parent)
    : QFrame(parent)
    , notification(std::move(notification))
{
    const auto& n = this->notification;

    icon = new QWidget(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->adjustSize();

    title = new QLabel(this);
    SetNotificationText(title, Query(n, &INotification::GetTitle));
    title->setObjectName(QStringLiteral("title"));
    title->adjustSize();
    title->setContentsMargins(0, 0, 0, 0);

    informativeMessage = new QLabel(this);
    SetNotificationText(informativeMessage, Query(n, &INotification::GetInformativeMessage));
    informativeMessage->setObjectName(QStringLiteral("informativeMessage"));
    informativeMessage->adjustSize();

    remindButton = new QToolButton(this);
    remindButton->setObjectName(QStringLiteral("remindButton"));
    // The button shows no caption: its tool tip says what it does, and so does its name.
    const QString remindText = Query(n, &INotification::GetRemindButtonText);
    remindButton->setToolTip(MarkupFilter::ForToolTip(remindText));
    remindButton->setAccessibleName(MarkupFilter::Cut(remindText));

    launchButton
        = new QPushButton(MarkupFilter::Cut(Query(n, &INotification::GetLaunchButtonText)), this);
    launchButton->setVisible(n ? n->IsLaunchButtonVisible() : true);
    ContentDescription::Apply(this, title, informativeMessage);

    connect(remindButton, &QAbstractButton::clicked,
        [this] { ContentAction::Run(this, this->notification, &INotification::RemindLater); });
    connect(launchButton, &QAbstractButton::clicked,
        [this] { ContentAction::Run(this, this->notification, &INotification::Launch); });
}

FlexibleNotificationWidget::~FlexibleNotificationWidget() = default;

int FlexibleNotificationWidget::GetIconX() const
{
    return icon->x();
}

void FlexibleNotificationWidget::SetIconX(int x)
{
    icon->move(x, icon->y());
}

int FlexibleNotificationWidget::GetIconY() const
{
    return icon->y();
}

void FlexibleNotificationWidget::SetIconY(int y)
{
    icon->move(icon->x(), y);
}

int FlexibleNotificationWidget::GetTitleX() const
{
    return title->x();
}

void FlexibleNotificationWidget::SetTitleX(int x)
{
    title->move(x, title->y());
}

int FlexibleNotificationWidget::GetTitleY() const
{
    return title->y();
}

void FlexibleNotificationWidget::SetTitleY(int y)
{
    title->move(title->x(), y);
}

int FlexibleNotificationWidget::GetMessageX() const
{
    return informativeMessage->x();
}

void FlexibleNotificationWidget::SetMessageX(int x)
{
    informativeMessage->move(x, informativeMessage->y());
}

int FlexibleNotificationWidget::GetMessageY() const
{
    return informativeMessage->y();
}

void FlexibleNotificationWidget::SetMessageY(int y)
{
    informativeMessage->move(informativeMessage->x(), y);
}

// The base is never called: every press stays accepted and none reaches the popup.
void FlexibleNotificationWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    ContentAction::Run(this, notification, &INotification::Launch);
}

void FlexibleNotificationWidget::resizeEvent(QResizeEvent* event)
{
    // Qt sizes a child that nobody sized when the child is first shown, which comes after
    // this widget's first resize event: size it now, or it would be pinned by a default
    // width it does not keep.
    if (!remindButton->testAttribute(Qt::WA_Resized))
        remindButton->adjustSize();
    remindButton->move(width() - remindButton->width(), 0);
    QFrame::resizeEvent(event);
}

// Style sheets change fonts and boxes: children follow their new size hints. Qt hands
// StyleChange to this widget and its children in no fixed order, and a button's size
// hint follows its new style only after its own StyleChange: the children are sized
// once every widget has seen the change. Nothing is passed on to QFrame.
void FlexibleNotificationWidget::changeEvent(QEvent* event)
{
    if (event->type() != QEvent::StyleChange)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            icon->adjustSize();
            title->adjustSize();
            informativeMessage->adjustSize();
            launchButton->adjustSize();
            remindButton->adjustSize();
        },
        Qt::QueuedConnection);
}

} // namespace Tarkel::Nuvalet::Presenter
