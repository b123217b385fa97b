// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_SCREENLAYOUT_H
#define NUVALET_SCREENLAYOUT_H

#include <QRect>
#include <QSize>

/**
 * Changes the screens of the test's X server through RandR (xrandr), as a user who changes
 * the resolution or plugs in a monitor would, and waits until Qt reports the change. Each
 * returns false if the change could not be made or Qt never reported it.
 */
namespace ScreenLayout {

/**
 * Whether the screens that Qt sees can be changed here: not on the windows platform, whose
 * screens are wine's and not the X server's outputs that these functions change.
 */
bool CanChange();

/** Gives the X screen's only output the mode @p size, adding the mode first if need be. */
bool SetSize(const QSize& size);

/**
 * Splits the root window into two monitors, @p primary and @p other. Called again with the
 * two the other way round, it changes the primary one.
 * Qt 6 makes a screen of each; Qt 5 keeps seeing one screen.
 */
bool SetMonitors(const QRect& primary, const QRect& other);

/** Takes the monitors of SetMonitors() away again. */
bool RemoveMonitors();

} // namespace ScreenLayout

#endif // NUVALET_SCREENLAYOUT_H
