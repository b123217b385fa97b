// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "PopupSlide.h"

#include "PopupPlatform.h"
#include "ScreenPlacement.h"

#include <QSignalBlocker>
#include <QVariantAnimation>
#include <QWidget>

#include <utility>

namespace Tarkel::Nuvalet {

namespace {

constexpr int SlideDuration = 1000;

} // namespace

PopupSlide::PopupSlide(QWidget* window, std::function<void(Direction)> finished)
    : window(window)
    , animation(new QVariantAnimation(window))
{
    QObject::connect(animation, &QVariantAnimation::valueChanged, window,
        [this](const QVariant& frame) { ShowFrame(frame.toRect()); });
    QObject::connect(animation, &QAbstractAnimation::finished, window,
        [this, finished = std::move(finished)] { finished(direction); });
}

// Deleted before the window, which would delete the animation after the slide is gone.
PopupSlide::~PopupSlide()
{
    delete animation;
}

void PopupSlide::Start(Direction newDirection, const QRect& newFull, const QRect& collapsed)
{
    const QRect from = newDirection == Direction::In ? collapsed : newFull;
    const QRect to = newDirection == Direction::In ? newFull : collapsed;
    {
        // The newest slide always wins: the running one stops without finishing, which keeps
        // two slides from fighting over the geometry and a popup shown again from being
        // hidden. Rewound and given its new values in silence: a frame of the new values at
        // the old slide's time belongs to neither.
        const QSignalBlocker blocker(animation);
        animation->stop();
        animation->setCurrentTime(0);
        // Where frames would not show, the popup takes its last one at the next animation
        // tick; a duration of 0 would end the slide inside start(), with the caller still at
        // work.
        animation->setDuration(PopupPlatform::Instance()->ShowsSlides() ? SlideDuration : 1);
        animation->setKeyValues({ { 0, from }, { 1, to } });
    }
    direction = newDirection;
    full = newFull;
    animation->start();
    // The animation reports no value at its start, which it already holds: the first frame
    // is set here, as a property animation would.
    ShowFrame(from);
}

void PopupSlide::Retarget(const QRect& newFull, const QRect& collapsed)
{
    const QRect from = direction == Direction::In ? collapsed : newFull;
    const QRect to = direction == Direction::In ? newFull : collapsed;
    full = newFull;
    const qreal progress = qreal(animation->currentTime()) / animation->duration();
    if (progress <= 0) {
        animation->setStartValue(from);
        animation->setEndValue(to);
        ShowFrame(from);
        return;
    }
    // From the frame it shows now to the new end, in the time it has left.
    animation->setKeyValues(
        { { 0, animation->startValue() }, { progress, animation->currentValue() }, { 1, to } });
}

void PopupSlide::Stop()
{
    animation->stop();
}

bool PopupSlide::IsRunning() const
{
    return animation->state() == QAbstractAnimation::Running;
}

PopupSlide::Direction PopupSlide::SlideDirection() const
{
    return direction;
}

QVariantAnimation* PopupSlide::Animation() const
{
    return animation;
}

void PopupSlide::ShowFrame(const QRect& frame) const
{
    // Every frame goes through the platform, which knows how a window is placed there, and
    // stays inside the popup's place (today's, also for a slide that moved on to a new one)
    // where the platform cannot show it as thin as it is.
    PopupPlatform* platform = PopupPlatform::Instance();
    platform->SetGeometry(window, ShowableFrame(frame, full, platform->SmallestExtent()));
}

} // namespace Tarkel::Nuvalet
