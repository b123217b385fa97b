// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_WORKAREA_H
#define NUVALET_WORKAREA_H

#include <QRect>

/**
 * Simulates a taskbar on a real X server: sets the root window's _NET_WORKAREA, which
 * Qt's xcb platform reads as the primary screen's available geometry, and so does wine
 * for the windows platform's work area.
 */
namespace WorkArea {

/** Sets the available area and waits until Qt reports it; false if it never did. */
bool Set(const QRect& available);

/** True when the tests run on an X server (QT_QPA_PLATFORM=xcb, or windows under wine). */
bool IsAvailable();

/**
 * For initTestCase(), as its last call: skips the test without an X server, and fails it
 * unless the primary screen is the test display's, ScreenConstants::Screen.
 */
void RequireTestScreen();

/** For cleanupTestCase(): the whole screen available again, for the tests after this one. */
void Restore();

} // namespace WorkArea

#endif // NUVALET_WORKAREA_H
