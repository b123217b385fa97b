// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_CONTENTACTION_H
#define NUVALET_CONTENTACTION_H

#include <memory>

class QWidget;

namespace Tarkel::Nuvalet {
class INotification;
}

namespace Tarkel::Nuvalet::Presenter {

/**
 * Runs a notification's action for a content widget, then closes the widget.
 *
 * A host's action may destroy the widget (it may make the presenter show another
 * notification or drop the presenter), so the widget is closed only if it survived,
 * and owners can ask whether a widget is inside an action before deleting it.
 */
class ContentAction
{
public:
    /**
     * Calls @p action on @p notification (nothing for an empty one), then @p widget->close()
     * unless the action destroyed the widget. The notification is held for the call: the
     * widget's own reference may go with the widget while the action still runs.
     */
    static void Run(QWidget* widget, std::shared_ptr<INotification> notification,
        void (INotification::*action)());

    /** Whether @p widget is inside Run(): deleting it now would pull the stack from under it. */
    static bool IsRunning(const QWidget* widget);
};

} // namespace Tarkel::Nuvalet::Presenter

#endif // NUVALET_CONTENTACTION_H
