// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_POPUPLOOKUP_H
#define NUVALET_POPUPLOOKUP_H

#include <QWidgetList>

class QPropertyAnimation;

/**
 * What a host's test can see of popups: their windows are top-level widgets of the
 * class "Tarkel::Nuvalet::NotificationPopup", since the popup's QFrame base is private.
 */
namespace PopupLookup {

/** Every live popup window, shown or not. */
QWidgetList Windows();

/** The presenter-built content widget (standard or flexible) of a popup window, or null. */
QWidget* Content(QWidget* popup);

/** The popup's slide animation that is running, or null. */
QPropertyAnimation* RunningSlide(QWidget* popup);

} // namespace PopupLookup

#endif // NUVALET_POPUPLOOKUP_H
