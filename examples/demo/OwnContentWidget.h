// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_DEMO_OWNCONTENTWIDGET_H
#define NUVALET_DEMO_OWNCONTENTWIDGET_H

#include <QFrame>

/**
 * A host's own content for a NotificationPopup: a title, a message and a button that
 * closes the widget, which makes the popup slide out and report ClosedByUser.
 */
class OwnContentWidget : public QFrame
{
    Q_OBJECT

public:
    OwnContentWidget(const QString& title, const QString& message, QWidget* parent = nullptr);
};

#endif // NUVALET_DEMO_OWNCONTENTWIDGET_H
