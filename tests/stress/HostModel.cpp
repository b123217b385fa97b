// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "HostModel.h"

#include "ExpectedPlacement.h"
#include "PopupConstants.h"
#include "PopupLookup.h"
#include "SimulationReport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariantAnimation>

#include <algorithm>
#include <optional>
#include <tuple>

using ExpectedPlacement::FullRectangle;

namespace {

/** The first offset at which a popup of @p size is free of @p taken; nullopt for none. */
std::optional<int> FirstFreeOffset(const QSize& size, const QVector<QRect>& taken)
{
    // Tries every offset upwards from the corner, one pixel at a time, so the first hit is the
    // lowest free place. Above a popup 80 high standing in the corner, with a margin of 10,
    // offsets 0 to 89 fail and 90 is returned. The search ends when the popup's bottom row would
    // pass above row 0.
    const QRect corner = FullRectangle(size);
    for (int offset = 0; offset <= corner.bottom(); ++offset) {
        if (HostModel::IsFree(corner.translated(0, -offset), taken))
            return offset;
    }
    return std::nullopt;
}

} // namespace

HostModel::HostModel(SimulationReport& report, std::function<bool()> keepsGivenBack)
    : report(report)
    , keepsGivenBack(std::move(keepsGivenBack))
{ }

QRect HostModel::Place(const Popup& popup)
{
    // Computed from the minimum size and the offset, never from the window, so it gives the full
    // rectangle even in the middle of a slide. The offset is subtracted because y grows downwards.
    return FullRectangle(popup.minimum).translated(0, -popup.offset);
}

bool HostModel::IsFree(const QRect& place, const QVector<QRect>& taken)
{
    using PopupConstants::Margin;
    // A top edge exactly Margin below the available area's top still passes.
    if (place.top() < QGuiApplication::primaryScreen()->availableGeometry().top() + Margin)
        return false;
    // Growing the other rectangle by the margin turns the distance rule into an overlap test. With
    // a margin of 10, rows 100 to 179 become 90 to 189: a place ending at row 89 is free, one
    // ending at 90 is not. With nothing taken the result is true.
    return std::none_of(taken.cbegin(), taken.cend(), [&](const QRect& other) {
        return place.intersects(other.adjusted(-Margin, -Margin, Margin, Margin));
    });
}

std::vector<HostModel::Popup*> HostModel::LivePopups()
{
    // The pointers belong to the slots and dangle once a slot drops its record. Withdrawn popups
    // are left out, so they take no place in the stack.
    std::vector<Popup*> popups;
    for (PresenterSlot& slot : presenters) {
        if (slot.popup)
            popups.push_back(slot.popup.get());
    }
    for (BareSlot& slot : bares) {
        if (slot.record)
            popups.push_back(slot.record.get());
    }
    return popups;
}

QVector<QRect> HostModel::PlacesTaken(const Popup* except)
{
    QVector<QRect> taken;
    for (Popup* popup : LivePopups()) {
        // A sliding popup counts with its full rectangle, however little of it is showing.
        if (popup != except && popup->model.IsVisible())
            taken.append(Place(*popup));
    }
    return taken;
}

void HostModel::PlaceOnShow(Popup& popup, bool wasOnScreen)
{
    const QVector<QRect> taken = PlacesTaken(&popup);
    // A popup shown again while on screen keeps its offset and its order as long as nothing has
    // come too close; otherwise it is placed like a new one.
    if (wasOnScreen && IsFree(Place(popup), taken)) {
        popup.overOthers = false;
        return;
    }
    const std::optional<int> offset = FirstFreeOffset(popup.minimum, taken);
    // A full column puts the popup in the corner over the others, and overOthers exempts it from
    // the distance check between popups.
    popup.offset = offset.value_or(0);
    popup.order = ++lastOrder;
    popup.overOthers = !offset;
    if (popup.overOthers)
        ++report.counts.overOthers;
    else if (popup.offset > 0)
        ++report.counts.stacked;
}

// Shown again by its callback at the end of a slide-out inside a step: popups that left in the
// same step may have gone before or after that moment, so any of them may still have counted.
void HostModel::PlaceShownAgain(Popup& popup, const QVector<QRect>& leftDuringStep)
{
    const QVector<QRect> taken = PlacesTaken(&popup);
    // The slide is horizontal, so the window's top gives its offset even now: a full rectangle at
    // 900 and a window at 810 mean 90.
    const int observed = FullRectangle(popup.minimum).top() - popup.window->geometry().top();
    const int combinations = 1 << leftDuringStep.size();
    // Each bit of subset says whether one of the popups that left still counted. With two of them,
    // subset 2 (binary 10) counts only the second. At most five others can have left, which makes
    // 32 combinations.
    for (int subset = 0; subset < combinations; ++subset) {
        QVector<QRect> counted = taken;
        for (int i = 0; i < leftDuringStep.size(); ++i) {
            if (subset & (1 << i))
                counted.append(leftDuringStep[i]);
        }
        const std::optional<int> offset = FirstFreeOffset(popup.minimum, counted);
        // An offset of 0 can mean a free corner or a full column; the first subset that matches
        // decides which, and with it overOthers.
        if (offset.value_or(0) == observed) {
            popup.offset = observed;
            popup.order = ++lastOrder;
            popup.overOthers = !offset;
            return;
        }
    }
    report.Fail(QStringLiteral("a popup shown again from its callback took offset %1, which no "
                               "order of the popups leaving in the same step explains")
                    .arg(observed));
}

void HostModel::RestorePlaces(const Popup& resized, const QRect& before)
{
    std::vector<Popup*> members;
    for (Popup* popup : LivePopups()) {
        if (popup->model.IsVisible())
            members.push_back(popup);
    }
    // Nearest the corner first, and at equal offsets the one placed earlier, so that it has the
    // first claim to stay.
    std::sort(members.begin(), members.end(), [](const Popup* a, const Popup* b) {
        return std::tie(a->offset, a->order) < std::tie(b->offset, b->order);
    });
    QVector<QPair<QRect, bool>> kept; // with whether it changed
    std::vector<Popup*> moving;
    for (Popup* popup : members) {
        // Only the resized popup can have changed. It must be clear of all those kept before it,
        // while an unchanged one must be clear only of a changed one: two that already overlapped
        // are left as they are.
        const bool changed = popup == &resized && Place(*popup) != before;
        QVector<QRect> clear;
        for (const auto& [place, keptChanged] : std::as_const(kept)) {
            if (changed || keptChanged)
                clear.append(place);
        }
        // The second condition spares an untouched popup with nothing to be clear of from the test
        // against the top margin in IsFree().
        if (IsFree(Place(*popup), clear) || (!changed && clear.isEmpty())) {
            kept.append({ Place(*popup), changed });
            popup->movedWhileSliding |= changed && popup->model.IsSliding();
        } else {
            moving.push_back(popup);
        }
    }
    QVector<QRect> taken;
    for (const auto& entry : std::as_const(kept))
        taken.append(entry.first);
    // Runs after all the kept places are known, including those further up. Take three popups 80
    // high at offsets 0, 90 and 180, a margin of 10, and the lowest growing to 120: the third
    // stays at 180, and the second, no longer fitting between them, goes to 270 if there is room.
    for (Popup* popup : moving) {
        const std::optional<int> offset = FirstFreeOffset(popup->minimum, taken);
        popup->offset = offset.value_or(0);
        popup->overOthers = !offset;
        popup->movedWhileSliding |= popup->model.IsSliding();
        taken.append(Place(*popup));
        ++report.counts.movedByResize;
    }
}

void HostModel::Retire(std::unique_ptr<Popup> popup)
{
    // A popup whose content is inside its action leaves the screen at once and is deleted
    // from the event loop; any other goes at once.
    if (popup->content && popup->content == contentInAction) {
        popup->model.Withdraw();
        withdrawn.push_back(std::move(popup));
        ++report.counts.withdrawn;
    } else {
        // Only the window pointer is kept; the record itself is destroyed on return.
        mustBeGone.push_back(popup->window);
    }
}

void HostModel::ExpectReport(int index, CloseReason reason)
{
    BareSlot& slot = bares[size_t(index)];
    // Appended before the switch, because the close belongs to the callback installed when it
    // happened. If callback 3 replaces itself with 4, this close is expected from 3 and the next
    // from 4.
    slot.expected.append({ slot.generation, reason });
    ++report.counts.reports;
    switch (slot.onClosed) {
    case OnClosed::Record:
    case OnClosed::ShowAgain: // the step that showed it again takes it from here
        break;
    case OnClosed::ReplaceItself:
        slot.generation = slot.nextGeneration;
        slot.onClosed = OnClosed::Record;
        break;
    case OnClosed::DeletePopup:
        ++report.counts.deletedByCallback;
        report.Expect(!slot.popup, "the callback did not delete its popup");
        // Destroys the slot's record, so callers must not touch references to it after
        // ExpectReport().
        ForgetBare(index);
        break;
    }
}

void HostModel::ForgetBare(int index)
{
    BareSlot& slot = bares[size_t(index)];
    // Copied first, since resetting the record below would take them away. The slot must hold a
    // record on entry.
    const QPointer<QWidget> content = slot.record->content;
    const bool contentGone = slot.record->contentGone;
    mustBeGone.push_back(slot.record->window);
    slot.record.reset();
    slot.generation = -1;
    slot.onClosed = OnClosed::Record;
    if (slot.ownsWidget || contentGone) {
        report.Expect(content.isNull(), "owned content survived its popup");
        return;
    }
    report.Expect(content && !content->parentWidget() && content->isHidden(),
        "content not given back parentless and hidden");
    // Kept content passes to the slot, which deletes whatever it held before. Content not kept is
    // deleted here, and deleting a null pointer does nothing.
    if (content && keepsGivenBack())
        slot.returnedContent.reset(content.data());
    else
        delete content.data();
}

bool HostModel::ContentGone(int index)
{
    BareSlot& slot = bares[size_t(index)];
    ++report.counts.contentsGone;
    Popup& popup = *slot.record;
    // Visibility and reason are read before Withdraw() changes the model, and contentGone is set
    // before ExpectReport(), which may go on to ForgetBare() and read it there.
    const bool onScreen = popup.model.IsVisible();
    const CloseReason reason = popup.model.ReasonNow();
    popup.model.Withdraw();
    popup.contentGone = true;
    if (onScreen && slot.generation >= 0)
        ExpectReport(index, reason);
    WithdrawnDeleted();
    return onScreen;
}

void HostModel::Advance(int ms)
{
    QVector<QRect> leftDuringStep;
    std::vector<int> shownAgain;
    for (int i = 0; i < PresenterCount + BareCount; ++i) {
        // One index runs over both arrays: 0 to 2 are presenters, 3 to 5 bare popups, so 4 is
        // bares[1].
        BareSlot* bare = i < PresenterCount ? nullptr : &bares[size_t(i - PresenterCount)];
        Popup* popup = bare ? bare->record.get() : presenters[size_t(i)].popup.get();
        if (!popup)
            continue;
        // Taken before the model advances, as the state that tells a slide-out from a slide-in may
        // be gone afterwards.
        const bool slidingOut = popup->model.GetState() == PopupModel::State::SlidingOut;
        const CloseReason reason = popup->model.ReasonNow();
        const PopupModel::SlideEnd end = popup->model.Advance(ms);
        // The model cannot tell whether the slide ended within this step, so the window decides: a
        // slide-in has ended if it fills its full place.
        if (end == PopupModel::SlideEnd::Maybe) {
            ++report.counts.slideEndsObserved;
            // A callback that ran has seen the slide-out end, whatever the window shows now.
            const bool calledBack = bare && bare->reported.size() > bare->expected.size();
            popup->model.ResolveSlideEnd(slidingOut
                    ? calledBack || !popup->window || !popup->window->isVisible()
                    : popup->window->geometry() == Place(*popup));
        }
        if (slidingOut && !popup->model.IsVisible()) {
            ++report.counts.slideOutsEnded;
            // Noted before ExpectReport(), which may delete the record.
            leftDuringStep.append(Place(*popup));
            if (bare && bare->generation >= 0) {
                if (bare->shownAgainByCallback)
                    shownAgain.push_back(i - PresenterCount);
                ExpectReport(i - PresenterCount, reason); // may delete the record
            }
        }
    }
    // A second pass, so that each popup is placed only after all the others have advanced and
    // their visibility is settled.
    for (const int index : shownAgain) {
        BareSlot& slot = bares[size_t(index)];
        Popup& popup = *slot.record;
        ++report.counts.shownAgainByCallback;
        // The slide-in began inside the step: how far it got is read off the window's slide.
        const QVariantAnimation* slide = PopupLookup::RunningSlide(popup.window);
        // No running slide means that the slide-in has already finished, so its whole duration is
        // passed.
        popup.model.ShownAgainDuringStep(
            slot.shownAgainAt, slide ? slide->currentTime() : PopupConstants::SlideDuration);
        // Forgets the width left from the earlier slide, which the new slide-in may well be
        // narrower than.
        popup.lastWidth = 0;
        // Its own former place must not count as an obstacle to itself.
        leftDuringStep.removeOne(Place(popup));
        PlaceShownAgain(popup, leftDuringStep);
    }
    WithdrawnDeleted();
}

void HostModel::WithdrawnDeleted()
{
    // Call this only once the deferred deletes have been delivered: the next check expects these
    // windows to be destroyed.
    for (const auto& popup : withdrawn)
        mustBeGone.push_back(popup->window);
    withdrawn.clear();
}
