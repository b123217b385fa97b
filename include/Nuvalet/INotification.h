// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_INOTIFICATION_H
#define NUVALET_INOTIFICATION_H

#include <Nuvalet/nuvalet_export.h>

#include <QString>

namespace Tarkel::Nuvalet {

/**
 * @brief A notification, implemented by the host application.
 *
 * A presenter reads the five queries exactly once each, synchronously inside
 * IPresenter::Show(), while it builds the content widget; later changes are not seen.
 * The queries are @c const: a notification answers them without changing.
 *
 * The actions run on the GUI thread, synchronously inside the click (or, in the
 * flexible widget, the left press) that triggered them. When an action returns the
 * content widget closes itself and the popup slides out: an action need not hide
 * anything. An action may call its presenter, replace its notification or drop the
 * presenter; the popup then disappears at once.
 *
 * The library keeps shared references to a shown notification until its presenter
 * shows the next one or is destroyed; the host may drop its own right after Show().
 */
class NUVALET_EXPORT INotification
{
public:
    INotification();
    INotification(const INotification& other);
    virtual ~INotification();
    INotification& operator=(const INotification& other);

    /** Caption of the launch button. */
    virtual QString GetLaunchButtonText() const = 0;
    /** Caption of the remind button (its tool tip in the flexible widget). */
    virtual QString GetRemindButtonText() const = 0;
    /** Title text. Plain or rich text, as QLabel detects it. */
    virtual QString GetTitle() const = 0;
    /** Body text, word-wrapped in the standard widget. Plain or rich text, as QLabel detects it. */
    virtual QString GetInformativeMessage() const = 0;
    /** Whether the launch button is offered. */
    virtual bool IsLaunchButtonVisible() const = 0;

    /** Called when the user accepts the notification. */
    virtual void Launch() = 0;
    /** Called when the user asks to be reminded later. */
    virtual void RemindLater() = 0;
};

} // namespace Tarkel::Nuvalet

#endif // NUVALET_INOTIFICATION_H
