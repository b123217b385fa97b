// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_POPUPMODEL_H
#define NUVALET_POPUPMODEL_H

#include "PopupConstants.h"

#include <Nuvalet/NotificationPopup.h>

#include <QtGlobal>

#include <limits>
#include <optional>

/**
 * What one NotificationPopup should be doing, derived from the calls and events it got:
 * its state (hidden, sliding in, shown, sliding out), the time left of its slide, its
 * auto-hide countdown and the reason it will report.
 *
 * Slides follow the newest-wins rule of the popup's slides: every SmoothShow and every
 * SmoothHide of a visible popup starts its slide afresh and cancels the running one, so a
 * slide-out cut short by SmoothShow reports nothing.
 *
 * The countdown is a real QTimer, so the model keeps the window of wall-clock time in
 * which it may fire, in milliseconds of the test's clock, widened by QTimer's coarse
 * rounding. Its latest moment is known only when the operation that armed it has
 * returned: SettleCountdown() supplies it.
 */
class PopupModel
{
public:
    using CloseReason = Tarkel::Nuvalet::NotificationPopup::CloseReason;

    enum class State
    {
        Hidden,
        SlidingIn,
        Shown,
        SlidingOut
    };

    enum class SlideEnd
    {
        No,
        Yes,
        /** Within a few milliseconds of the end: the test looks at the window to decide. */
        Maybe
    };

    static constexpr qint64 Unsettled = std::numeric_limits<qint64>::max();

    struct Countdown
    {
        bool armed = false;
        int interval = 0;
        qint64 earliest = 0; // may fire from here on
        qint64 latest = 0; // has fired once the event loop ran after this
    };

    explicit PopupModel(int autoHideTimeout = PopupConstants::DefaultTimeout);

    State GetState() const { return state; }
    bool IsVisible() const { return state != State::Hidden; }
    bool IsSliding() const { return state == State::SlidingIn || state == State::SlidingOut; }
    /** True until the clock moves after a slide started: the window still shows its start. */
    bool AtSlideStart() const { return atSlideStart; }
    int SlideLeft() const { return slideLeft; }
    bool ClosedByUser() const { return closedByUser; }
    bool IsContentShown() const { return contentShown; }
    const Countdown& GetCountdown() const { return countdown; }

    void SetAutoHideTimeout(int timeout, qint64 now);
    void SmoothShow(qint64 now);
    void SmoothHide();
    /** The content widget hid itself (closed by the user or by its host). */
    void ContentHidden();
    void HoverEnter();
    void HoverLeave(qint64 now);
    void CountdownFired();
    /** Taken off the screen by its owner without a report (deleted, or to be deleted). */
    void Withdraw();
    /**
     * Shown again by its close callback while the clock moved: @p elapsed ms of the new slide-in
     * have run since, as the window's slide tells.
     */
    void ShownAgainDuringStep(qint64 now, int elapsed);
    /** Gives a countdown armed by the operation just finished its latest moment. */
    void SettleCountdown(qint64 operationEnd);

    /** Moves the animation clock by @p ms; whether a slide reached its end. */
    SlideEnd Advance(int ms);
    /**
     * Ends the slide that Advance() left at Maybe, as the window shows: @p ended true
     * completes it, false leaves it one millisecond from its end.
     */
    void ResolveSlideEnd(bool ended);
    /** The reason the popup reports when a slide-out ends now. */
    CloseReason ReasonNow() const;

private:
    void Arm(int interval, qint64 now);
    void StartSlide(State slide);
    void FinishSlide();

    State state = State::Hidden;
    int slideLeft = 0;
    bool atSlideStart = false;
    int autoHideTimeout;
    bool closedByUser = false;
    bool contentShown = false;
    Countdown countdown;
};

#endif // NUVALET_POPUPMODEL_H
