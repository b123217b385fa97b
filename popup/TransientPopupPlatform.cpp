// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "TransientPopupPlatform.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace Tarkel::Nuvalet {

namespace {

// A window a popup may be attached to: the host's own windows and dialogs, not its menus,
// tooltips or the popups themselves.
bool IsHostWindow(const QWindow* window)
{
    const Qt::WindowType type = window->type();
    return window->isVisible() && (type == Qt::Window || type == Qt::Dialog);
}

} // namespace

TransientPopupPlatform::TransientPopupPlatform(QObject* parent)
    : PopupPlatform(parent)
    , lastFocused(QGuiApplication::focusWindow())
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
        &TransientPopupPlatform::FocusWindowChanged);
}

TransientPopupPlatform::~TransientPopupPlatform() = default;

void TransientPopupPlatform::FocusWindowChanged(QWindow* window)
{
    // A client loses its focus window whenever the user works elsewhere; its popups still go
    // to the window it had.
    if (window && IsHostWindow(window))
        lastFocused = window;
}

void TransientPopupPlatform::PrepareWindow(QWidget* window)
{
    popups.removeAll(nullptr);
    popups.append(window);
    // The parent is chosen at each show: the host's windows come and go between shows.
    window->installEventFilter(this);
}

bool TransientPopupPlatform::eventFilter(QObject* watched, QEvent* event)
{
    // The show event comes before the native window is shown, when the parent still decides
    // whether it becomes a popup or a window of its own.
    if (watched->isWidgetType()) {
        if (event->type() == QEvent::Show)
            Attach(static_cast<QWidget*>(watched));
        return PopupPlatform::eventFilter(watched, event);
    }
    // An anchor window: its popups follow it into its new corner, and leave with it.
    if (event->type() == QEvent::Resize)
        Q_EMIT AreasChanged();
    else if (event->type() == QEvent::Hide)
        HidePopupsOf(static_cast<QWindow*>(watched));
    return PopupPlatform::eventFilter(watched, event);
}

void TransientPopupPlatform::Attach(QWidget* popup)
{
    QWindow* handle = popup->windowHandle();
    if (!handle)
        return;
    QWindow* anchor = Anchor();
    handle->setTransientParent(nullptr);
    handle->setTransientParent(anchor);
    // Installed again at every show, which Qt does only once per object.
    if (anchor)
        anchor->installEventFilter(this);
}

void TransientPopupPlatform::HidePopupsOf(const QWindow* anchor)
{
    // A popup of a hidden window would show nowhere and hold its place: it is hidden as by the
    // host, which reports its close. Hiding one runs host code that may delete the others.
    popups.removeAll(nullptr);
    const QVector<QPointer<QWidget>> attached = popups;
    for (const QPointer<QWidget>& popup : attached) {
        if (popup && popup->isVisible() && popup->windowHandle()
            && popup->windowHandle()->transientParent() == anchor)
            popup->hide();
    }
}

QWindow* TransientPopupPlatform::Anchor() const
{
    // Popups on the screen at once stack in one window.
    for (const QPointer<QWidget>& popup : popups) {
        const QWindow* handle = popup ? popup->windowHandle() : nullptr;
        if (handle && handle->isVisible() && handle->transientParent()
            && IsHostWindow(handle->transientParent()))
            return handle->transientParent();
    }
    QWindow* focused = QGuiApplication::focusWindow();
    if (focused && IsHostWindow(focused))
        return focused;
    if (lastFocused && IsHostWindow(lastFocused))
        return lastFocused;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    const auto shown = std::find_if(windows.cbegin(), windows.cend(), IsHostWindow);
    return shown != windows.cend() ? *shown : nullptr;
}

bool TransientPopupPlatform::ShowsSlides() const
{
    // Measured: Qt 5.15 keeps a popup of a window at the size and place it was first shown
    // with, a sliver of its slide's first frames; Qt 6.8 follows every frame.
    return QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);
}

ScreenAreas TransientPopupPlatform::Areas() const
{
    // Qt's coordinates of a window mean nothing to a compositor that places it, but the
    // difference to its parent's is where the popup goes.
    if (const QWindow* anchor = Anchor())
        return BottomCornerAreas(anchor->geometry());
    return PopupPlatform::Areas();
}

} // namespace Tarkel::Nuvalet
