// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_HANDMADEPOPUP_H
#define NUVALET_HANDMADEPOPUP_H

#include "Harness.h"

#include <QFrame>
#include <QRect>
#include <QSize>

#include <memory>

class QPropertyAnimation;

namespace Tarkel::Nuvalet::Benchmarks {

/**
 * The floor every figure is measured against: the window the library shows, written by
 * hand with plain Qt. The popup's frame (flags, attributes, its empty layout) and a copy
 * of the standard content's form, without any of the library's code.
 */

/** Minimum size of the hand-made content, as of the standard one. */
constexpr QSize HandMadeContentSize(350, 150);

/** A hidden top-level frame holding the hand-made content at its origin. */
QFrame* CreateHandMadePopup(const NotificationTexts& texts);

/**
 * The floor's Show: deletes the frame in @p frame, if any, and shows a new one at the
 * popup's full rectangle at once, as a presenter replaces its popup.
 */
void ShowHandMadePopup(std::unique_ptr<QFrame>& frame, const NotificationTexts& texts);

/** Where the popup stands when fully shown, read from the primary screen by hand. */
QRect HandMadeFullRect(const QSize& size);

/** The rectangle a slide starts from or ends at: @p full collapsed onto the taskbar side. */
QRect HandMadeCollapsedRect(const QRect& full);

/**
 * The floor's slide-in, as the library's: starts the animation of the geometry from the
 * collapsed to the full rectangle, which deletes itself when it stops, and shows @p frame.
 */
void SlideInHandMadePopup(QFrame* frame);

/** The floor's slide-out, back to the collapsed rectangle, hiding @p frame at its end. */
QPropertyAnimation* SlideOutHandMadePopup(QFrame* frame);

} // namespace Tarkel::Nuvalet::Benchmarks

#endif // NUVALET_HANDMADEPOPUP_H
