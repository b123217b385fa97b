// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "PopupLookup.h"

#include <Nuvalet/NotificationPopup.h>

#include <QApplication>
#include <QPushButton>
#include <QVariantAnimation>
#include <QWidget>

namespace PopupLookup {

// Finds popups, their contents, buttons and slides from outside, through Qt's widget tree and
// meta-objects. Content() takes a window from Windows() and gives the widget that the button
// lookups start from, while the slide lookups take the window itself. Searches below a widget
// cover direct children only, so nothing nested deeper matches.
QWidgetList Windows()
{
    QWidgetList popups;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        // Matches the exact class: a subclass with its own Q_OBJECT has another meta-object and is
        // left out.
        if (window->metaObject() == &Tarkel::Nuvalet::NotificationPopup::staticMetaObject)
            popups.append(window);
    }
    return popups;
}

QWidget* Content(QWidget* popup)
{
    const auto children = popup->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (children.size() != 1)
        return nullptr;
    QWidget* content = children.first();
    const char* className = content->metaObject()->className();
    return qstrcmp(className, StandardContentClass) == 0
            || qstrcmp(className, FlexibleContentClass) == 0
        ? content
        : nullptr;
}

QPushButton* LaunchButton(const QWidget* content)
{
    // Content is dereferenced at once, so a null from Content() must be caught before this call.
    const bool standard = qstrcmp(content->metaObject()->className(), StandardContentClass) == 0;
    // The flexible widget's only push button: its remind button is a tool button.
    return content->findChild<QPushButton*>(
        standard ? QStringLiteral("launchButton") : QString(), Qt::FindDirectChildrenOnly);
}

QAbstractButton* RemindButton(const QWidget* content)
{
    return content->findChild<QAbstractButton*>(
        QStringLiteral("remindButton"), Qt::FindDirectChildrenOnly);
}

QList<QVariantAnimation*> RunningSlides(const QWidget* window)
{
    QList<QVariantAnimation*> running;
    const auto animations
        = window->findChildren<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly);
    for (QVariantAnimation* animation : animations) {
        if (animation->state() == QAbstractAnimation::Running)
            running.append(animation);
    }
    return running;
}

QVariantAnimation* RunningSlide(const QWidget* window)
{
    // value(0) gives null for an empty list; with several slides running, the first one found is
    // returned.
    return RunningSlides(window).value(0);
}

} // namespace PopupLookup
