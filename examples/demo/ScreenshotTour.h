// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_DEMO_SCREENSHOTTOUR_H
#define NUVALET_DEMO_SCREENSHOTTOUR_H

#include <QString>

class ControlWindow;

/**
 * The demo's scripted mode: moves the taskbar of an X11 screen to each edge in turn,
 * shows the standard and the flexible popup through the control window, and writes a
 * picture of the screen corner for each, plus one of both popups side by side and one
 * of both on the screen at once, stacked in the corner. On Wayland the compositor's bars
 * stay where they are: the pictures of the bottom corner only, named "wayland-...".
 */
class ScreenshotTour
{
public:
    explicit ScreenshotTour(ControlWindow& window);

    /** Writes the pictures into @p directory; returns the process's exit code. */
    int Run(const QString& directory);

private:
    ControlWindow& window;
};

#endif // NUVALET_DEMO_SCREENSHOTTOUR_H
