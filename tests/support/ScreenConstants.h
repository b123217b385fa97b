// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_SCREENCONSTANTS_H
#define NUVALET_SCREENCONSTANTS_H

#include <QRect>

/**
 * The test display, the private X server's 1920x1080 screen, and the available areas that
 * play a taskbar on each of its edges: 40 pixels high at the top or bottom, 60 wide at a side.
 */
namespace ScreenConstants {

constexpr QRect Screen(0, 0, 1920, 1080);

constexpr QRect BottomTaskbar(0, 0, 1920, 1040);
constexpr QRect TopTaskbar(0, 40, 1920, 1040);
constexpr QRect LeftTaskbar(60, 0, 1860, 1080);
constexpr QRect RightTaskbar(0, 0, 1860, 1080);

/**
 * How long the X server may take to confirm a geometry, in milliseconds: it confirms every
 * step of a slide later, and Qt applies each confirmation to the widget when it arrives, so
 * geometries are compared once the confirmations have caught up.
 */
constexpr int SettleTimeout = 1000;

} // namespace ScreenConstants

#endif // NUVALET_SCREENCONSTANTS_H
