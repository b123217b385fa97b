// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_NOTIFICATIONPOPUPDISPOSAL_H
#define NUVALET_NOTIFICATIONPOPUPDISPOSAL_H

namespace Tarkel::Nuvalet {

class NotificationPopup;

/**
 * Takes @p popup off the screen at once, without a close report, for an owner that deletes it
 * next but has something to do before: deleting it may run host code.
 */
void TakeOffScreen(NotificationPopup* popup);

/**
 * Takes @p popup off the screen at once, without a close report, and deletes it from the
 * event loop. For an owner that lets go of a popup whose content is still handling the
 * event that made it let go: deleting the popup then would pull the stack from under it.
 */
void HideAndDeleteLater(NotificationPopup* popup);

} // namespace Tarkel::Nuvalet

#endif // NUVALET_NOTIFICATIONPOPUPDISPOSAL_H
