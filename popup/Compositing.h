// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_COMPOSITING_H
#define NUVALET_COMPOSITING_H

class QWidget;

namespace Tarkel::Nuvalet {

/**
 * Whether the window system blends a translucent window with what lies behind it. Only X11
 * without a compositing manager does not: there the transparent pixels come out black. The
 * X server is asked afresh on every call, for the X screen of Qt's primary screen, which is
 * where popups are placed.
 */
bool BlendsTranslucentWindows();

/**
 * Makes the top-level @p window translucent where the window system blends it, and opaque,
 * filled from its palette, where it does not. Qt picks a window's visual when it creates the
 * native window: call this before then.
 */
void ApplyCompositingMode(QWidget* window);

} // namespace Tarkel::Nuvalet

#endif // NUVALET_COMPOSITING_H
