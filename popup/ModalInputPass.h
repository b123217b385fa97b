// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_MODALINPUTPASS_H
#define NUVALET_MODALINPUTPASS_H

#include <QObject>

class QWidget;

namespace Tarkel::Nuvalet {

/**
 * Lets the pointer reach a popup while a host's modal dialog is open. Qt blocks the input of
 * every window but a modal one and its children (QApplicationPrivate::isWindowBlocked), and
 * a notification is no part of the dialog's task.
 */
class ModalInputPass : public QObject
{
    Q_OBJECT

public:
    explicit ModalInputPass(QObject* parent = nullptr);
    ~ModalInputPass() override;

    /** Lets the pointer input of @p window's native window through; again for each new one. */
    void Watch(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace Tarkel::Nuvalet

#endif // NUVALET_MODALINPUTPASS_H
