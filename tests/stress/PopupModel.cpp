// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "PopupModel.h"

#include <algorithm>

namespace {

// Slides end within this many milliseconds of the model's moment: Qt's animation timer may
// count a millisecond or two of real time when its driver starts.
constexpr int SlideEndTolerance = 8;

// QTimer's default coarse timers move an expiry to a nearby round time: by up to 5 % of
// the interval, by a few milliseconds below 100 ms, to whole seconds from 20 s on.
qint64 CoarseSlack(int interval)
{
    if (interval >= 20000)
        return 1000 + interval / 20;
    if (interval >= 100)
        return interval / 20 + 2;
    return 5;
}

} // namespace

PopupModel::PopupModel(int autoHideTimeout)
    : autoHideTimeout(autoHideTimeout)
{ }

void PopupModel::Arm(int interval, qint64 now)
{
    countdown.armed = true;
    countdown.interval = interval;
    countdown.earliest = now + interval - CoarseSlack(interval);
    countdown.latest = Unsettled;
}

void PopupModel::SettleCountdown(qint64 operationEnd)
{
    if (countdown.armed && countdown.latest == Unsettled)
        countdown.latest = operationEnd + countdown.interval + CoarseSlack(countdown.interval);
}

void PopupModel::SetAutoHideTimeout(int timeout, qint64 now)
{
    autoHideTimeout = timeout;
    // A running countdown restarts with a usable value; 0 or less leaves it to run out.
    if (countdown.armed && timeout > 0)
        Arm(timeout, now);
}

void PopupModel::StartSlide(State slide)
{
    state = slide;
    slideLeft = PopupConstants::SlideDuration;
    atSlideStart = true;
}

void PopupModel::SmoothShow(qint64 now)
{
    closedByUser = false;
    contentShown = true;
    if (autoHideTimeout > 0)
        Arm(autoHideTimeout, now);
    StartSlide(State::SlidingIn);
}

void PopupModel::SmoothHide()
{
    countdown.armed = false;
    // On a hidden popup the slide-out runs on the hidden window and ends in nothing.
    if (IsVisible())
        StartSlide(State::SlidingOut);
}

void PopupModel::ContentHidden()
{
    // A content widget never shown is hidden already: closing it sends nothing.
    if (!contentShown)
        return;
    closedByUser = true;
    SmoothHide();
}

void PopupModel::HoverEnter()
{
    countdown.armed = false;
}

void PopupModel::HoverLeave(qint64 now)
{
    if (autoHideTimeout > 0)
        Arm(autoHideTimeout, now);
}

void PopupModel::CountdownFired()
{
    countdown.armed = false;
    SmoothHide();
}

void PopupModel::Withdraw()
{
    countdown.armed = false;
    state = State::Hidden;
    atSlideStart = false;
}

void PopupModel::ShownAgainDuringStep(qint64 now, int elapsed)
{
    SmoothShow(now);
    if (elapsed >= PopupConstants::SlideDuration) {
        FinishSlide();
        return;
    }
    slideLeft -= elapsed;
    atSlideStart = elapsed == 0;
}

PopupModel::SlideEnd PopupModel::Advance(int ms)
{
    if (ms <= 0 || !IsSliding())
        return SlideEnd::No;
    atSlideStart = false;
    slideLeft -= ms;
    if (slideLeft > SlideEndTolerance)
        return SlideEnd::No;
    if (slideLeft <= -SlideEndTolerance) {
        FinishSlide();
        return SlideEnd::Yes;
    }
    return SlideEnd::Maybe;
}

void PopupModel::ResolveSlideEnd(bool ended)
{
    if (ended)
        FinishSlide();
    else
        slideLeft = std::max(slideLeft, 1);
}

void PopupModel::FinishSlide()
{
    slideLeft = 0;
    if (state == State::SlidingIn) {
        state = State::Shown;
        return;
    }
    state = State::Hidden;
    countdown.armed = false;
}

PopupModel::CloseReason PopupModel::ReasonNow() const
{
    return closedByUser ? CloseReason::ClosedByUser : CloseReason::ClosedAutomatically;
}
