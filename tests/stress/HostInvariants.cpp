// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "HostInvariants.h"

#include "FakeNotification.h"
#include "PopupLookup.h"
#include "SimulationReport.h"
#include "WarningRecorder.h"

#include <QSet>

#include <algorithm>

using CloseReason = HostModel::CloseReason;

namespace {

// Position first, then size: QRect(10, 20, 300, 80) reads "(10, 20, 300x80)".
QString Describe(const QRect& r)
{
    return QStringLiteral("(%1, %2, %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

const char* StateName(PopupModel::State state)
{
    // The switch has no default, so a compiler that checks enum switches can point here when a
    // state is added; "?" is left for a value outside the enumerators.
    switch (state) {
    case PopupModel::State::Hidden:
        return "hidden";
    case PopupModel::State::SlidingIn:
        return "sliding in";
    case PopupModel::State::Shown:
        return "shown";
    case PopupModel::State::SlidingOut:
        return "sliding out";
    }
    return "?";
}

// How many, and the last few: "by user (callback 3)".
QString DescribeReports(const QVector<QPair<int, CloseReason>>& reports)
{
    QStringList names;
    // Starts at most four entries from the end: with seven reports the loop covers indices 3 to 6,
    // and with fewer than four std::max holds the start at 0. The cast gives std::max two ints
    // whatever type size() returns.
    for (int i = std::max(0, int(reports.size()) - 4); i < reports.size(); ++i) {
        names << QStringLiteral("%1 (callback %2)")
                     .arg(reports[i].second == Tarkel::Nuvalet::NotificationPopup::ClosedByUser
                             ? QStringLiteral("by user")
                             : QStringLiteral("automatically"))
                     .arg(reports[i].first);
    }
    return QStringLiteral("%1 closes, last %2")
        .arg(reports.size())
        .arg(names.join(QStringLiteral(", ")));
}

} // namespace

HostInvariants::HostInvariants(
    HostModel& model, SimulationReport& report, const WarningRecorder& recorder)
    : model(model)
    , report(report)
    , recorder(recorder)
{ }

// Compares one popup's window with its model. It also writes to the record: lastWidth carries the
// width over to the next call, and movedWhileSliding is cleared once the slide is over. @p kind
// and @p index only name the popup in messages.
void HostInvariants::CheckPopup(HostModel::Popup& popup, const char* kind, int index)
{
    const auto name = [&] {
        return QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(index);
    };
    // Dereferenced below without a null test: this relies on Check() having reported a deleted
    // window and returned before it gets here.
    QWidget* window = popup.window;
    // With its content destroyed the popup has to stay hidden, and nothing else applies: the
    // content check below would fail on the null pointer.
    if (popup.contentGone) {
        report.Expect(!window->isVisible(),
            [&] { return name() + QStringLiteral(": on screen without its content"); });
        return;
    }
    report.Expect(popup.content && popup.content->parentWidget() == window,
        [&] { return name() + QStringLiteral(": content no longer in its popup"); });
    // Already reported just above; this return only keeps the content from being dereferenced.
    if (!popup.content)
        return;
    const PopupModel& expected = popup.model;
    // Checks the model against itself: an armed countdown on a popup it holds to be hidden would
    // make its later expectations meaningless.
    report.Expect(!expected.GetCountdown().armed || expected.IsVisible(),
        [&] { return name() + QStringLiteral(": the model counts down on a hidden popup"); });
    report.Expect(window->isVisible() == expected.IsVisible(), [&] {
        return name()
            + QStringLiteral(": %1, but expected %2")
                  .arg(window->isVisible() ? QStringLiteral("visible") : QStringLiteral("hidden"),
                      QLatin1String(StateName(expected.GetState())));
    });
    // A disagreement was reported above, and a hidden popup has no place on screen to compare.
    if (!window->isVisible() || !expected.IsVisible())
        return;
    report.Expect(
        popup.content->isVisible(), [&] { return name() + QStringLiteral(": content hidden"); });

    const QRect full = HostModel::Place(popup);
    const QRect g = window->geometry();
    const auto shows = [&](const char* problem) {
        return name()
            + QStringLiteral(" (%1) at %2, full %3: %4")
                  .arg(QLatin1String(StateName(expected.GetState())), Describe(g), Describe(full),
                      QLatin1String(problem));
    };
    // A resize during a slide sets this flag, which turns the path checks off; they come back once
    // the model is no longer sliding.
    if (!expected.IsSliding())
        popup.movedWhileSliding = false;
    if (expected.GetState() == PopupModel::State::Shown) {
        report.Expect(g == full, [&] { return shows("not at the full rectangle"); });
    } else if (popup.movedWhileSliding) {
        // On its way from where it was to its new place: only its end is known.
    } else if (expected.AtSlideStart() && expected.GetState() == PopupModel::State::SlidingOut) {
        report.Expect(
            g == full, [&] { return shows("a slide-out starts from the full rectangle"); });
    } else {
        // Right taskbar edge: the window grows to the left from the full rectangle's last
        // column, and the platform may give a collapsed window a width of 1.
        report.Expect(g.top() == full.top() && g.height() == full.height()
                && g.left() >= full.left() && g.left() <= full.right()
                && (g.right() == full.right() || g.right() == full.right() - 1),
            [&] { return shows("outside the slide"); });
        if (expected.AtSlideStart()) {
            report.Expect(g.left() == full.right() && g.width() <= 1,
                [&] { return shows("a slide-in starts collapsed"); });
        } else if (expected.GetState() == PopupModel::State::SlidingIn) {
            // Equal widths pass, since two checks may run without the clock having moved between
            // them.
            report.Expect(
                g.width() >= popup.lastWidth, [&] { return shows("the slide-in shrank"); });
        } else {
            report.Expect(
                g.width() <= popup.lastWidth, [&] { return shows("the slide-out grew"); });
        }
    }
    // Recorded in every visible state, not only while sliding, so that the first check within a
    // slide-out has the width before it to compare with.
    popup.lastWidth = g.width();
}

// Goes from the whole to the parts: warnings and the set of windows first, then each popup, then
// pairs of popups and the notifications. The later parts dereference windows, so they run only if
// the report holds no failure.
void HostInvariants::Check()
{
    report.Expect(recorder.Warnings().isEmpty(),
        [&] { return QStringLiteral("warning: ") + recorder.Warnings().join(QLatin1Char('\n')); });

    // Collects the windows that may exist, live and withdrawn, for the comparison with the
    // top-level popup windows found below.
    QSet<QWidget*> expected;
    for (HostModel::Popup* popup : model.LivePopups()) {
        report.Expect(!popup->window.isNull(), "a live popup's window was deleted");
        expected.insert(popup->window);
    }
    for (const auto& popup : model.withdrawn) {
        // A withdrawn popup is in between: already hidden, but its window exists until the model
        // moves it to mustBeGone.
        report.Expect(!popup->window.isNull(), "a withdrawn popup was deleted too early");
        report.Expect(
            !popup->window || !popup->window->isVisible(), "a withdrawn popup is still visible");
        expected.insert(popup->window);
    }
    // The QPointers turn null when their windows are destroyed. The list is emptied afterwards, so
    // each window is looked at once, in the first check after it was retired.
    for (const QPointer<QWidget>& window : model.mustBeGone)
        report.Expect(window.isNull(), "a replaced or dropped popup was not deleted");
    model.mustBeGone.clear();
    const QWidgetList windows = PopupLookup::Windows();
    const QSet<QWidget*> actual(windows.begin(), windows.end());
    // Compares the windows themselves, not their number: a message with two equal counts means
    // that one window is missing and another is unexpected.
    report.Expect(actual == expected, [&] {
        return QStringLiteral("%1 popup windows, expected %2")
            .arg(actual.size())
            .arg(expected.size());
    });
    if (report.Failed())
        return;

    for (int i = 0; i < HostModel::PresenterCount; ++i) {
        if (model.presenters[size_t(i)].popup)
            CheckPopup(*model.presenters[size_t(i)].popup, "popup of presenter", i);
    }
    for (int i = 0; i < HostModel::BareCount; ++i) {
        const HostModel::BareSlot& slot = model.bares[size_t(i)];
        if (slot.record)
            CheckPopup(*slot.record, "bare popup", i);
        // Compares order, callback generation and reason, so a close reported through a callback
        // that had already been replaced fails even if its reason is right.
        report.Expect(slot.reported == slot.expected, [&] {
            return QStringLiteral("bare popup %1 reported %2, expected %3")
                .arg(i)
                .arg(DescribeReports(slot.reported), DescribeReports(slot.expected));
        });
    }

    // Popups on screen never cover each other, but for one shown when the column was full.
    const std::vector<HostModel::Popup*> live = model.LivePopups();
    for (size_t i = 0; i < live.size(); ++i) {
        for (size_t j = i + 1; j < live.size(); ++j) {
            const HostModel::Popup& a = *live[i];
            const HostModel::Popup& b = *live[j];
            if (!a.model.IsVisible() || !b.model.IsVisible() || a.overOthers || b.overOthers)
                continue;
            // IsFree() also tests the distance of the first popup to the top of the available
            // area, so that alone can make this fail.
            report.Expect(HostModel::IsFree(HostModel::Place(a), { HostModel::Place(b) }), [&] {
                return QStringLiteral("popups on screen at %1 and %2 are not 10 pixels apart")
                    .arg(Describe(HostModel::Place(a)), Describe(HostModel::Place(b)));
            });
        }
    }

    for (const auto& n : model.notifications) {
        if (n->gone)
            continue;
        // Counts the owners the model knows: the host, each presenter slot showing the
        // notification, and each live or withdrawn popup whose content holds it. One kept by the
        // host and on screen through one presenter gives 1 + 1 + 1 = 3.
        long references = n->host ? 1 : 0;
        for (const HostModel::PresenterSlot& slot : model.presenters) {
            references += slot.notification == n.get() ? 1 : 0;
            references += slot.popup && slot.popup->notification == n.get() ? 1 : 0;
        }
        for (const auto& popup : model.withdrawn)
            references += popup->notification == n.get() ? 1 : 0;
        // Has to come before the lock() below, which adds a reference of its own.
        report.Expect(n->object.use_count() == references, [&] {
            return QStringLiteral("'%1' has %2 references, expected %3")
                .arg(n->title)
                .arg(n->object.use_count())
                .arg(references);
        });
        const std::shared_ptr<FakeNotification> fake = n->object.lock();
        // The call counters went with the object, so there is nothing left to compare; gone makes
        // later checks skip this entry.
        if (!fake) {
            n->gone = true;
            continue;
        }
        const FakeNotification::Calls& calls = fake->calls;
        // Each getter is to be called exactly once for each content widget built, so both a
        // missing and a repeated query fail.
        report.Expect(calls.title == n->widgetsBuilt && calls.informativeMessage == n->widgetsBuilt
                && calls.launchButtonText == n->widgetsBuilt
                && calls.remindButtonText == n->widgetsBuilt
                && calls.launchButtonVisible == n->widgetsBuilt,
            [&] {
                return QStringLiteral("'%1' queried %2 times for %3 widgets")
                    .arg(n->title)
                    .arg(calls.Queries())
                    .arg(n->widgetsBuilt);
            });
        report.Expect(calls.launch == n->launches && calls.remindLater == n->remindLaters, [&] {
            return QStringLiteral("'%1': %2 launches and %3 reminders, expected %4 and %5")
                .arg(n->title)
                .arg(calls.launch)
                .arg(calls.remindLater)
                .arg(n->launches)
                .arg(n->remindLaters);
        });
    }
}
