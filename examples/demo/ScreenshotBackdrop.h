// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_DEMO_SCREENSHOTBACKDROP_H
#define NUVALET_DEMO_SCREENSHOTBACKDROP_H

#include <QWidget>

class QScreen;

/**
 * A full-screen stand-in for a desktop, painted under the popups of the screenshot
 * tour: a wallpaper, and a taskbar wherever the screen's available area leaves room.
 */
class ScreenshotBackdrop : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenshotBackdrop(QScreen* screen);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QScreen* screen;
};

#endif // NUVALET_DEMO_SCREENSHOTBACKDROP_H
