// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "AccessibleNotification.h"

#include <Nuvalet/NotificationPopup.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QWidget>

#include <utility>

namespace Tarkel::Nuvalet {

namespace {

QString ContentName(const QWidget* content)
{
    const QString name = content->accessibleName();
    return name.isEmpty() ? content->windowTitle() : name;
}

} // namespace

AccessibleNotification::AccessibleNotification(QWidget* content)
    : QAccessibleWidget(content, QAccessible::AlertMessage)
{ }

QString AccessibleNotification::text(QAccessible::Text t) const
{
    // Qt names a child widget after its accessible name or its buddy label only; content
    // built as a window of its own says what it is in its window title.
    if (t == QAccessible::Name)
        return ContentName(widget());
    return QAccessibleWidget::text(t);
}

void AccessibleNotification::Refresh(QWidget* widget)
{
    static bool installed = false;
    // Factories installed last are asked first, before Qt's own for the content's class.
    if (!std::exchange(installed, true))
        QAccessible::installFactory(&AccessibleNotification::Create);
    // The application's shutdown takes the interfaces down itself.
    if (QCoreApplication::closingDown())
        return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    const bool isAlert = dynamic_cast<AccessibleNotification*>(iface) != nullptr;
    if (iface && isAlert != IsContent(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

QString AccessibleNotification::WindowTitle(QWidget* content)
{
    const QString name = ContentName(content);
    return name.isEmpty() ? QCoreApplication::translate("NotificationPopup", "Notification") : name;
}

void AccessibleNotification::Announce(QWidget* popup, QWidget* content)
{
    // Qt's AT-SPI bridge passes an alert event on to nobody; Windows plays the system's
    // notification sound for it.
    QAccessibleEvent alert(popup, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (!QAccessible::isActive())
        return;
    const QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(content);
    QString message = iface->text(QAccessible::Name);
    const QString description = iface->text(QAccessible::Description);
    if (!description.isEmpty())
        message += QStringLiteral(", ") + description;
    // Polite, as announcements are by default: spoken once the screen reader is done.
    QAccessibleAnnouncementEvent announcement(content, message);
    QAccessible::updateAccessibility(&announcement);
#else
    Q_UNUSED(content)
#endif
}

QAccessibleInterface* AccessibleNotification::Create(const QString& className, QObject* object)
{
    Q_UNUSED(className)
    // Asked once for each class of the object, most derived first: the first answer wins.
    return IsContent(object) ? new AccessibleNotification(static_cast<QWidget*>(object)) : nullptr;
}

bool AccessibleNotification::IsContent(const QObject* object)
{
    return object && object->isWidgetType() && object->parent()
        && NotificationPopup::staticMetaObject.cast(object->parent());
}

} // namespace Tarkel::Nuvalet
