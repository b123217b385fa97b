// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_POPUPSLIDE_H
#define NUVALET_POPUPSLIDE_H

#include <QRect>

#include <functional>

class QVariantAnimation;
class QWidget;

namespace Tarkel::Nuvalet {

/**
 * The slides of one popup window between its place and the collapsed rectangle on the
 * taskbar side: one animation for both directions, which a new slide takes over from where
 * the running one is. Every frame goes through the PopupPlatform.
 */
class PopupSlide
{
public:
    enum class Direction
    {
        In,
        Out,
    };

    /** Slides of @p window; @p finished is told of each slide that runs to its end. */
    PopupSlide(QWidget* window, std::function<void(Direction)> finished);
    ~PopupSlide();
    PopupSlide(const PopupSlide&) = delete;
    PopupSlide& operator=(const PopupSlide&) = delete;

    /**
     * Starts a slide in @p direction between the popup's place @p full and @p collapsed, and
     * shows its first frame. The running slide stops without finishing: the newest one wins.
     */
    void Start(Direction direction, const QRect& full, const QRect& collapsed);

    /** Takes the running slide on to new rectangles, from the frame it shows now. */
    void Retarget(const QRect& full, const QRect& collapsed);

    /** Stops the running slide where it is, without finishing it. */
    void Stop();

    bool IsRunning() const;
    /** The direction of the running slide, or of the last one. */
    Direction SlideDirection() const;
    /** The animation of every slide, a child of the window. */
    QVariantAnimation* Animation() const;

private:
    void ShowFrame(const QRect& frame) const;

    QWidget* const window;
    QVariantAnimation* const animation;
    Direction direction = Direction::In;
    QRect full; // the slide's full rectangle: the popup's place today
};

} // namespace Tarkel::Nuvalet

#endif // NUVALET_POPUPSLIDE_H
