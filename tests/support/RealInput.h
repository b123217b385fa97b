// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_REALINPUT_H
#define NUVALET_REALINPUT_H

#include <QPoint>

/**
 * The user's pointer, through the window system's input queue rather than straight to a
 * widget as QTest sends it: what Qt's modality and the window system's focus rules see.
 * On X11 through xdotool (the XTEST extension), on Windows through SendInput.
 */
namespace RealInput {

/** Whether real input can be given here: xdotool on X11, always on Windows. */
bool IsAvailable();

/** Moves the pointer to @p global, in screen coordinates; false if that failed. */
bool MovePointer(const QPoint& global);

/** Moves the pointer to @p global and clicks the left button there; false if that failed. */
bool Click(const QPoint& global);

} // namespace RealInput

#endif // NUVALET_REALINPUT_H
