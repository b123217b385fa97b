// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ScreenshotBackdrop.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRegion>
#include <QScreen>

// Paints a desktop across the whole screen: a wallpaper, and over it a taskbar wherever the
// available area is smaller than the screen. Nothing about the taskbar is stored: a change of the
// available area triggers a repaint, which works out the strips again. The screen is not owned and
// has to exist whenever the widget paints.
ScreenshotBackdrop::ScreenshotBackdrop(QScreen* screen)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint)
    , screen(screen)
{
    // Qt no longer clears the background, so paintEvent has to cover every pixel; the wallpaper
    // does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(screen->geometry());
    connect(screen, &QScreen::availableGeometryChanged, this, [this] { update(); });
}

void ScreenshotBackdrop::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);

    // A vertical gradient: every row is one colour, which keeps the PNGs small.
    QLinearGradient wallpaper(0, 0, 0, height());
    wallpaper.setColorAt(0, QColor(0xc4, 0xd8, 0xec));
    wallpaper.setColorAt(1, QColor(0x8a, 0xab, 0xcf));
    painter.fillRect(rect(), wallpaper);

    const QRect full = screen->geometry();
    const QRect available = screen->availableGeometry();
    // On a 1920x1080 screen with 48 pixels taken at the bottom, one strip of 1920x48 is left.
    // Equal areas leave no strip and no taskbar.
    const QRegion taskbar = QRegion(full).subtracted(available);
    const QColor taskbarColour(0x1d, 0x21, 0x2b);
    const QColor buttonColour(0x3a, 0x41, 0x52);
    for (const QRect& strip : taskbar) {
        // From desktop to widget coordinates, which differ when the screen does not start at (0,
        // 0).
        const QRect area = strip.translated(-full.topLeft());
        painter.fillRect(area, taskbarColour);
        // A few application buttons along the strip.
        const bool horizontal = area.width() > area.height();
        const int thickness = horizontal ? area.height() : area.width();
        const int button = thickness - 12;
        for (int i = 0; i < 5; ++i) {
            // A strip 48 thick has buttons of 36, at offsets 8, 52, 96, 140 and 184.
            const int offset = 8 + i * (button + 8);
            const QRect r = horizontal
                ? QRect(area.left() + offset, area.top() + 6, button, button)
                : QRect(area.left() + 6, area.top() + offset, button, button);
            painter.fillRect(r, i == 0 ? QColor(0x4f, 0x8e, 0xd6) : buttonColour);
        }
        // And a tray at its far end, where the popups appear.
        for (int i = 1; i <= 3; ++i) {
            // Counted back from the far end: 26, 52 and 78, which leaves gaps of 10 between the
            // 16-pixel icons.
            const int offset = i * 26;
            const QRect r = horizontal
                ? QRect(area.right() - offset, area.center().y() - 8, 16, 16)
                : QRect(area.center().x() - 8, area.bottom() - offset, 16, 16);
            painter.fillRect(r, buttonColour);
        }
    }
}
