// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "WindowsPopupPlatform.h"

#include <QWidget>

namespace Tarkel::Nuvalet {

WindowsPopupPlatform::WindowsPopupPlatform(QObject* parent)
    : PopupPlatform(parent)
{ }

WindowsPopupPlatform::~WindowsPopupPlatform() = default;

void WindowsPopupPlatform::PrepareWindow(QWidget* window)
{
    // New flags polish the window again, and a host's style sheet would resize its first
    // frame.
    const QRect frame = window->geometry();
    window->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    SetGeometry(window, frame);
}

int WindowsPopupPlatform::SmallestExtent() const
{
    return 1;
}

} // namespace Tarkel::Nuvalet
