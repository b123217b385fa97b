// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "PopupLookup.h"

#include <Nuvalet/NotificationPopup.h>

#include <QApplication>
#include <QPropertyAnimation>
#include <QWidget>

namespace PopupLookup {

QWidgetList Windows()
{
    QWidgetList popups;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->metaObject() == &Tarkel::Nuvalet::NotificationPopup::staticMetaObject)
            popups.append(window);
    }
    return popups;
}

QWidget* Content(QWidget* popup)
{
    const auto children = popup->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        const char* className = child->metaObject()->className();
        if (qstrcmp(className, "Tarkel::Nuvalet::Presenter::NotificationWidget") == 0
            || qstrcmp(className, "Tarkel::Nuvalet::Presenter::FlexibleNotificationWidget") == 0)
            return child;
    }
    return nullptr;
}

QPropertyAnimation* RunningSlide(QWidget* popup)
{
    const auto animations
        = popup->findChildren<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly);
    for (QPropertyAnimation* animation : animations) {
        if (animation->state() == QAbstractAnimation::Running)
            return animation;
    }
    return nullptr;
}

} // namespace PopupLookup
