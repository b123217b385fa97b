// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ModalInputPass.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace Tarkel::Nuvalet {

namespace {

bool IsPointerInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return true;
    default:
        return false;
    }
}

} // namespace

ModalInputPass::ModalInputPass(QObject* parent)
    : QObject(parent)
{ }

ModalInputPass::~ModalInputPass() = default;

void ModalInputPass::Watch(QWidget* window)
{
    // Installed once: a filter installed again moves to the front.
    if (QWindow* handle = window->windowHandle())
        handle->installEventFilter(this);
}

bool ModalInputPass::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsPointerInput(event->type()) || !watched->isWindowType())
        return false;
    auto* window = static_cast<QWindow*>(watched);
    QWindow* modal = QGuiApplication::modalWindow();
    if (!modal || modal == window || modal->isAncestorOf(window, QWindow::IncludeTransients))
        return false;
    // Qt 5 spares the windows of a Qt::WA_GroupLeader, Qt 6 has none. Both spare a modal
    // window's transient children on every platform: the popup is one of the topmost modal
    // window for as long as the event takes. Qt tells the window system of a transient parent
    // only as a window shows, so none but Qt's modality ever sees it. The event may run host
    // code that deletes the popup, and this filter with it.
    const QPointer<QWindow> guarded = window;
    const QPointer<QWindow> transientParent = window->transientParent();
    window->setTransientParent(modal);
    static_cast<QObject*>(window)->event(event);
    if (guarded)
        guarded->setTransientParent(transientParent);
    return true;
}

} // namespace Tarkel::Nuvalet
