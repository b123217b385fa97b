// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_POPUPLOOKUP_H
#define NUVALET_POPUPLOOKUP_H

#include <QList>
#include <QWidgetList>

class QVariantAnimation;
class QPushButton;
class QAbstractButton;

/**
 * What a host's test can see of popups: their windows are top-level widgets of the
 * class PopupClass, since the popup's QFrame base is private, and what they show are
 * widgets of the content classes.
 */
namespace PopupLookup {

constexpr char PopupClass[] = "Tarkel::Nuvalet::NotificationPopup";
constexpr char StandardContentClass[] = "Tarkel::Nuvalet::Presenter::NotificationWidget";
constexpr char FlexibleContentClass[] = "Tarkel::Nuvalet::Presenter::FlexibleNotificationWidget";

/** Every live popup window, shown or not. */
QWidgetList Windows();

/**
 * The content widget (standard or flexible) that a presenter put into a popup window: its
 * only child widget. Null when the window holds anything else, or more than that.
 */
QWidget* Content(QWidget* popup);

/** A content widget's launch button: the standard widget names it, the flexible one does not. */
QPushButton* LaunchButton(const QWidget* content);

/** A content widget's remind button: a tool button in the flexible widget. */
QAbstractButton* RemindButton(const QWidget* content);

/**
 * The slide animations running on a window: those of a popup, or of any window slid the
 * same way. A popup never runs more than one.
 */
QList<QVariantAnimation*> RunningSlides(const QWidget* window);

/** The first of RunningSlides(), or null. */
QVariantAnimation* RunningSlide(const QWidget* window);

} // namespace PopupLookup

#endif // NUVALET_POPUPLOOKUP_H
