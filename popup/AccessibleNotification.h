// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_ACCESSIBLENOTIFICATION_H
#define NUVALET_ACCESSIBLENOTIFICATION_H

#include <QAccessibleWidget>

namespace Tarkel::Nuvalet {

/**
 * What assistive technology sees of a popup's content widget: an alert, named after the
 * content's accessible name or else its window title, and described by its accessible
 * description. Its children are the content's own.
 *
 * A top-level window sends no "showing" of its own when Qt shows it; its children do, the
 * content first among them. Screen readers speak an alert that becomes showing, so the
 * content is what carries the notification's title.
 */
class AccessibleNotification : public QAccessibleWidget
{
public:
    explicit AccessibleNotification(QWidget* content);

    QString text(QAccessible::Text t) const override;

    /**
     * Gives @p widget, which just became or stopped being a popup's content, the interface
     * that fits: Qt keeps the first one made for an object, and an interface may have been
     * made before the widget was put into its popup (or this one before it left).
     */
    static void Refresh(QWidget* widget);

    /** The title of the popup window around @p content: the content's name, if it has one. */
    static QString WindowTitle(QWidget* content);

    /** Tells assistive technology that @p popup has just shown @p content. */
    static void Announce(QWidget* popup, QWidget* content);

private:
    static QAccessibleInterface* Create(const QString& className, QObject* object);
    static bool IsContent(const QObject* object);
};

} // namespace Tarkel::Nuvalet

#endif // NUVALET_ACCESSIBLENOTIFICATION_H
