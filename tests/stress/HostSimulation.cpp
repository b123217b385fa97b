// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "HostSimulation.h"

#include "ExpectedPlacement.h"
#include "FakeNotification.h"
#include "PopupConstants.h"
#include "PopupLookup.h"

#include <Nuvalet/PresenterFactory.h>

#include <QApplication>
#include <QCursor>
#include <QHoverEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QVariantAnimation>

#include <algorithm>
#include <climits>
#include <iterator>
#include <tuple>

using ExpectedPlacement::FullRectangle;
using Tarkel::Nuvalet::NotificationPopup;
using Tarkel::Nuvalet::Presenter::Factory;
using CloseReason = NotificationPopup::CloseReason;

namespace {

// Flexible widgets take their size from the host's style sheet; one name gets its own.
constexpr char WideName[] = "stressWide";
const QSize StandardSize(350, 150);
const QSize FlexibleSize(240, 80);
const QSize WideFlexibleSize(320, 110);
const char* const StyleSheet = "Tarkel--Nuvalet--Presenter--FlexibleNotificationWidget"
                               " { min-width: 240px; min-height: 80px; }"
                               " #stressWide { min-width: 320px; min-height: 110px; }";

// Short countdowns fire at the next Wait; the others never do within any run of the test.
constexpr int MaxShortTimeout = 60;
constexpr int ShortTimeouts[] = { 1, 20, 35, 50, MaxShortTimeout };
constexpr int EndlessTimeouts[] = { 0, -1, INT_MIN, 3600 * 1000, INT_MAX };
constexpr int Flags[] = { 0, 1, 2, 3, -1, INT_MIN, INT_MAX, 0x100 };

constexpr int PoolSize = 5;
constexpr int RecentOperations = 40;

QString Describe(const QRect& r)
{
    return QStringLiteral("(%1, %2, %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

const char* StateName(PopupModel::State state)
{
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
    for (int i = std::max(0, int(reports.size()) - 4); i < reports.size(); ++i) {
        names << QStringLiteral("%1 (callback %2)")
                     .arg(reports[i].second == NotificationPopup::ClosedByUser
                             ? QStringLiteral("by user")
                             : QStringLiteral("automatically"))
                     .arg(reports[i].first);
    }
    return QStringLiteral("%1 closes, last %2")
        .arg(reports.size())
        .arg(names.join(QStringLiteral(", ")));
}

// The stacking rule written out the slow way, pixel by pixel: a place keeps the margin to every
// other place and to the top of the available area (the corner is at the bottom right here).
bool IsFree(const QRect& place, const QVector<QRect>& taken)
{
    using PopupConstants::Margin;
    if (place.top() < QGuiApplication::primaryScreen()->availableGeometry().top() + Margin)
        return false;
    return std::none_of(taken.cbegin(), taken.cend(), [&](const QRect& other) {
        return place.intersects(other.adjusted(-Margin, -Margin, Margin, Margin));
    });
}

/** The first offset at which a popup of @p size is free of @p taken; nullopt for none. */
std::optional<int> FirstFreeOffset(const QSize& size, const QVector<QRect>& taken)
{
    const QRect corner = FullRectangle(size);
    for (int offset = 0; offset <= corner.bottom(); ++offset) {
        if (IsFree(corner.translated(0, -offset), taken))
            return offset;
    }
    return std::nullopt;
}

void SendHover(QWidget* window, QEvent::Type type)
{
    const QPointF inside(5, 5);
    const QPointF outside(-1, -1);
    const QPointF position = type == QEvent::HoverEnter ? inside : outside;
    const QPointF old = type == QEvent::HoverEnter ? outside : inside;
#if QT_VERSION >= QT_VERSION_CHECK(6, 3, 0)
    QHoverEvent event(type, position, window->mapToGlobal(position), old);
#else
    QHoverEvent event(type, position, old);
#endif
    QCoreApplication::sendEvent(window, &event);
}

} // namespace

HostSimulation::HostSimulation(quint32 seed)
    : seed(seed)
    , random(seed)
{
    clock.start();
    // Popups never appear under the pointer, so no real hover reaches them.
    QCursor::setPos(0, 0);
    previousStyleSheet = qApp->styleSheet();
    qApp->setStyleSheet(QLatin1String(StyleSheet));

    for (int i = 0; i < PoolSize; ++i) {
        const QString title = QStringLiteral("note %1").arg(i);
        pool.push_back(NewNotification(title, false));
        // Same texts, another object: a presenter must tell them apart.
        twins.push_back(NewNotification(title, false));
    }
}

HostSimulation::~HostSimulation()
{
    for (PresenterSlot& slot : presenters)
        slot.presenter.reset();
    for (BareSlot& slot : bares) {
        const QPointer<QWidget> content = slot.record ? slot.record->content : nullptr;
        slot.popup.reset();
        delete content.data();
        slot.returnedContent.reset();
    }
    TestAnimationDriver::DeliverPostedEvents();
    qApp->setStyleSheet(previousStyleSheet);
}

qint64 HostSimulation::Now() const
{
    return clock.elapsed();
}

int HostSimulation::Pick(int bound)
{
    return std::uniform_int_distribution<int>(0, bound - 1)(random);
}

bool HostSimulation::Chance(int percent)
{
    return Pick(100) < percent;
}

int HostSimulation::PickTimeout()
{
    if (Chance(70))
        return ShortTimeouts[Pick(int(std::size(ShortTimeouts)))];
    return EndlessTimeouts[Pick(int(std::size(EndlessTimeouts)))];
}

HostSimulation::Notification* HostSimulation::NewNotification(const QString& title, bool passing)
{
    auto record = std::make_unique<Notification>();
    Notification* n = record.get();
    n->host = std::make_shared<FakeNotification>(title, QStringLiteral("message of ") + title);
    n->host->launchVisible = Chance(80);
    n->host->onLaunch = [this, n] {
        OnAction(n, Action::Launch);
    };
    n->host->onRemindLater = [this, n] {
        OnAction(n, Action::RemindLater);
    };
    n->object = n->host;
    n->title = title;
    n->passing = passing;
    notifications.push_back(std::move(record));
    return n;
}

HostSimulation::Notification* HostSimulation::PickForShow()
{
    const int choice = Pick(100);
    if (choice < 55)
        return pool[size_t(Pick(PoolSize))];
    if (choice < 75)
        return twins[size_t(Pick(PoolSize))];
    if (choice < 95)
        return NewNotification(QStringLiteral("passing %1").arg(++passingCount), true);
    return nullptr;
}

HostSimulation::Notification* HostSimulation::PickForHide(int index)
{
    const PresenterSlot& slot = presenters[size_t(index)];
    const int choice = Pick(100);
    if (choice < 50 || !slot.notification)
        return slot.notification;
    if (choice < 65) {
        // The twin of the one shown.
        for (int i = 0; i < PoolSize; ++i) {
            if (pool[size_t(i)] == slot.notification)
                return twins[size_t(i)];
            if (twins[size_t(i)] == slot.notification)
                return pool[size_t(i)];
        }
    }
    if (choice < 85 && !slot.shownBefore.empty())
        return slot.shownBefore[size_t(Pick(int(slot.shownBefore.size())))];
    if (choice < 95)
        return pool[size_t(Pick(PoolSize))];
    return nullptr;
}

bool HostSimulation::RunOperation()
{
    ++operation;
    operationStart = Now();
    const QString what = RunRandomOperation();

    recent.push_back(QStringLiteral("#%1 %2").arg(operation).arg(what));
    if (recent.size() > RecentOperations)
        recent.pop_front();

    const qint64 end = Now();
    for (Popup* popup : LivePopups())
        popup->model.SettleCountdown(end);
    if (failure.isEmpty())
        CheckAll();
    return failure.isEmpty();
}

QString HostSimulation::RunRandomOperation()
{
    enum Kind
    {
        Show,
        Hide,
        Timeout,
        Click,
        Press,
        Drop,
        HoverPopup,
        BareShowing,
        BareHiding,
        BareTiming,
        BareClosing,
        BareCalling,
        BareDestroying,
        BareContentGoing,
        BareResizing,
        Step,
        WaitForTimers,
        KindCount
    };
    static const std::array<double, KindCount> weights
        = { 10, 8, 3, 8, 4, 2, 6, 6, 5, 3, 4, 3, 2, 1, 3, 18, 3 };
    std::discrete_distribution<int> kinds(weights.begin(), weights.end());
    switch (kinds(random)) {
    case Show:
        return PresenterShow();
    case Hide:
        return PresenterHide();
    case Timeout:
        return PresenterTimeout();
    case Click:
        return PresenterClick();
    case Press:
        return FlexiblePress();
    case Drop:
        return PresenterDrop();
    case HoverPopup:
        return Hover();
    case BareShowing:
        return BareShow();
    case BareHiding:
        return BareHide();
    case BareTiming:
        return BareTimeout();
    case BareClosing:
        return BareContentClose();
    case BareCalling:
        return BareCallback();
    case BareDestroying:
        return BareDestroy();
    case BareContentGoing:
        return BareContentGoes();
    case BareResizing:
        return BareResize();
    case WaitForTimers:
        return Wait();
    default:
        return StepAnimations();
    }
}

// Presenters

QString HostSimulation::CreatePresenter(int index)
{
    PresenterSlot& slot = presenters[size_t(index)];
    static const QString names[] = { QStringLiteral("stressFlex"), QLatin1String(WideName), {} };
    slot.name = names[Pick(3)];
    slot.notification = nullptr;
    slot.popup.reset();
    slot.shownBefore.clear();
    if (Chance(20)) {
        slot.presenter = Factory::GetInstance().CreatePresenter(slot.name);
        slot.timeout = 0;
        slot.flexible = false;
    } else {
        slot.timeout = PickTimeout();
        const int flags = Flags[Pick(int(std::size(Flags)))];
        slot.flexible = (flags & 1) != 0;
        slot.presenter = Factory::GetInstance().CreateNativePresenterOrCustomWithParams(
            slot.timeout, flags, slot.name);
    }
    Expect(slot.presenter != nullptr, "the factory gave no presenter");
    return QStringLiteral("create presenter %1 (%2, timeout %3, name '%4')")
        .arg(index)
        .arg(slot.flexible ? QStringLiteral("flexible") : QStringLiteral("standard"))
        .arg(slot.timeout)
        .arg(slot.name);
}

void HostSimulation::Retire(std::unique_ptr<Popup> popup)
{
    // A popup whose content is inside its action leaves the screen at once and is deleted
    // from the event loop; any other goes at once.
    if (popup->content && popup->content == contentInAction) {
        popup->model.Withdraw();
        withdrawn.push_back(std::move(popup));
        ++stats.withdrawn;
    } else {
        mustBeGone.push_back(popup->window);
    }
}

QRect HostSimulation::Place(const Popup& popup)
{
    return FullRectangle(popup.minimum).translated(0, -popup.offset);
}

QVector<QRect> HostSimulation::PlacesTaken(const Popup* except)
{
    QVector<QRect> taken;
    for (Popup* popup : LivePopups()) {
        if (popup != except && popup->model.IsVisible())
            taken.append(Place(*popup));
    }
    return taken;
}

void HostSimulation::PlaceOnShow(Popup& popup, bool wasOnScreen)
{
    const QVector<QRect> taken = PlacesTaken(&popup);
    if (wasOnScreen && IsFree(Place(popup), taken)) {
        popup.overOthers = false;
        return;
    }
    const std::optional<int> offset = FirstFreeOffset(popup.minimum, taken);
    popup.offset = offset.value_or(0);
    popup.order = ++lastOrder;
    popup.overOthers = !offset;
    if (popup.overOthers)
        ++stats.overOthers;
    else if (popup.offset > 0)
        ++stats.stacked;
}

// Shown again by its callback at the end of a slide-out inside a step: popups that left in the
// same step may have gone before or after that moment, so any of them may still have counted.
void HostSimulation::PlaceShownAgain(Popup& popup, const QVector<QRect>& leftDuringStep)
{
    const QVector<QRect> taken = PlacesTaken(&popup);
    const int observed = FullRectangle(popup.minimum).top() - popup.window->geometry().top();
    const int combinations = 1 << leftDuringStep.size();
    for (int subset = 0; subset < combinations; ++subset) {
        QVector<QRect> counted = taken;
        for (int i = 0; i < leftDuringStep.size(); ++i) {
            if (subset & (1 << i))
                counted.append(leftDuringStep[i]);
        }
        const std::optional<int> offset = FirstFreeOffset(popup.minimum, counted);
        if (offset.value_or(0) == observed) {
            popup.offset = observed;
            popup.order = ++lastOrder;
            popup.overOthers = !offset;
            return;
        }
    }
    Fail(QStringLiteral("a popup shown again from its callback took offset %1, which no order "
                        "of the popups leaving in the same step explains")
             .arg(observed));
}

void HostSimulation::RestorePlaces(const Popup& resized, const QRect& before)
{
    std::vector<Popup*> members;
    for (Popup* popup : LivePopups()) {
        if (popup->model.IsVisible())
            members.push_back(popup);
    }
    std::sort(members.begin(), members.end(), [](const Popup* a, const Popup* b) {
        return std::tie(a->offset, a->order) < std::tie(b->offset, b->order);
    });
    QVector<QPair<QRect, bool>> kept; // with whether it changed
    std::vector<Popup*> moving;
    for (Popup* popup : members) {
        const bool changed = popup == &resized && Place(*popup) != before;
        QVector<QRect> clear;
        for (const auto& [place, keptChanged] : std::as_const(kept)) {
            if (changed || keptChanged)
                clear.append(place);
        }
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
    for (Popup* popup : moving) {
        const std::optional<int> offset = FirstFreeOffset(popup->minimum, taken);
        popup->offset = offset.value_or(0);
        popup->overOthers = !offset;
        popup->movedWhileSliding |= popup->model.IsSliding();
        taken.append(Place(*popup));
        ++stats.movedByResize;
    }
}

QString HostSimulation::ShowOn(int index, Notification* notification)
{
    PresenterSlot& slot = presenters[size_t(index)];
    QString what;
    if (!slot.presenter)
        what = CreatePresenter(index) + QStringLiteral(", then ");

    std::shared_ptr<FakeNotification> shared;
    if (notification) {
        shared = notification->object.lock();
        if (notification->passing)
            notification->host.reset();
    }
    what += QStringLiteral("show '%1' on presenter %2")
                .arg(notification ? notification->title : QStringLiteral("(empty)"))
                .arg(index);

    const QWidgetList before = PopupLookup::Windows();
    slot.presenter->Show(shared);
    shared.reset();
    if (!notification)
        return what; // ignored

    ++notification->widgetsBuilt;
    if (slot.popup)
        Retire(std::move(slot.popup));
    if (slot.notification)
        slot.shownBefore.push_back(slot.notification);
    slot.notification = notification;

    QWidget* window = nullptr;
    const QWidgetList after = PopupLookup::Windows();
    for (QWidget* candidate : after) {
        if (before.contains(candidate))
            continue;
        Expect(!window, "Show made more than one popup");
        window = candidate;
    }
    Expect(window != nullptr, "Show made no popup");
    if (!window)
        return what;

    auto popup = std::make_unique<Popup>();
    popup->window = window;
    popup->content = PopupLookup::Content(window);
    popup->notification = notification;
    popup->model = PopupModel(slot.timeout);
    QWidget* content = popup->content;
    Expect(content != nullptr, "the new popup does not hold just one content widget");
    if (content) {
        popup->minimum = content->minimumSize();
        const char* expectedClass
            = slot.flexible ? PopupLookup::FlexibleContentClass : PopupLookup::StandardContentClass;
        Expect(qstrcmp(content->metaObject()->className(), expectedClass) == 0, [&] {
            return QStringLiteral("content is a %1, not a %2")
                .arg(QLatin1String(content->metaObject()->className()),
                    QLatin1String(expectedClass));
        });
        const QSize expectedSize = !slot.flexible  ? StandardSize
            : slot.name == QLatin1String(WideName) ? WideFlexibleSize
                                                   : FlexibleSize;
        Expect(popup->minimum == expectedSize, [&] {
            return QStringLiteral("content's minimum size %1x%2")
                .arg(popup->minimum.width())
                .arg(popup->minimum.height());
        });
        if (slot.flexible)
            Expect(content->objectName() == slot.name, [&] {
                return QStringLiteral("flexible content named '%1'").arg(content->objectName());
            });
        const auto* title = content->findChild<QLabel*>(QStringLiteral("title"));
        Expect(title && title->text() == notification->title,
            "content shows the title of another notification");
    }
    // The previous popup has gone (or left the screen) before this one chose its place.
    PlaceOnShow(*popup, false);
    popup->model.SmoothShow(operationStart);
    slot.popup = std::move(popup);
    return what;
}

QString HostSimulation::HideOn(int index, Notification* notification)
{
    PresenterSlot& slot = presenters[size_t(index)];
    if (!slot.presenter)
        return CreatePresenter(index);
    std::shared_ptr<FakeNotification> shared = notification ? notification->object.lock() : nullptr;
    slot.presenter->Hide(shared);
    shared.reset();
    const bool shown = notification && notification == slot.notification;
    if (shown && slot.popup)
        slot.popup->model.SmoothHide();
    return QStringLiteral("hide '%1' on presenter %2%3")
        .arg(notification ? notification->title : QStringLiteral("(empty)"))
        .arg(index)
        .arg(shown ? QString() : QStringLiteral(" (not the one shown)"));
}

QString HostSimulation::DropPresenter(int index)
{
    PresenterSlot& slot = presenters[size_t(index)];
    if (!slot.presenter)
        return CreatePresenter(index);
    slot.presenter.reset();
    slot.notification = nullptr;
    if (slot.popup)
        Retire(std::move(slot.popup));
    slot.shownBefore.clear();
    return QStringLiteral("drop presenter %1").arg(index);
}

QString HostSimulation::PresenterShow()
{
    return ShowOn(Pick(PresenterCount), PickForShow());
}

QString HostSimulation::PresenterHide()
{
    const int index = Pick(PresenterCount);
    return HideOn(index, PickForHide(index));
}

QString HostSimulation::PresenterTimeout()
{
    const int index = Pick(PresenterCount);
    PresenterSlot& slot = presenters[size_t(index)];
    if (!slot.presenter)
        return CreatePresenter(index);
    slot.timeout = PickTimeout();
    slot.presenter->SetAutoHideTimeout(slot.timeout);
    return QStringLiteral("presenter %1: timeout %2 for later popups").arg(index).arg(slot.timeout);
}

QString HostSimulation::PresenterDrop()
{
    return DropPresenter(Pick(PresenterCount));
}

QString HostSimulation::PresenterClick()
{
    std::vector<int> candidates;
    for (int i = 0; i < PresenterCount; ++i) {
        const PresenterSlot& slot = presenters[size_t(i)];
        if (slot.popup && slot.popup->model.IsVisible() && slot.popup->content)
            candidates.push_back(i);
    }
    if (candidates.empty())
        return StepAnimations();
    const int index = candidates[size_t(Pick(int(candidates.size())))];
    QWidget* content = presenters[size_t(index)].popup->content;

    QAbstractButton* launch = PopupLookup::LaunchButton(content);
    QAbstractButton* remind = PopupLookup::RemindButton(content);
    Expect(launch && remind, "content without its two buttons");
    if (!launch || !remind)
        return QStringLiteral("click (no buttons)");
    // A hidden button cannot be clicked.
    const bool onLaunch = launch->isVisible() && Chance(50);
    return RunContentAction(index, onLaunch ? launch : remind, Qt::LeftButton, true,
        onLaunch ? Action::Launch : Action::RemindLater);
}

QString HostSimulation::FlexiblePress()
{
    std::vector<int> candidates;
    for (int i = 0; i < PresenterCount; ++i) {
        const PresenterSlot& slot = presenters[size_t(i)];
        if (slot.flexible && slot.popup && slot.popup->model.IsVisible() && slot.popup->content)
            candidates.push_back(i);
    }
    if (candidates.empty())
        return StepAnimations();
    const int index = candidates[size_t(Pick(int(candidates.size())))];
    static const Qt::MouseButton buttons[]
        = { Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton };
    return RunContentAction(
        index, presenters[size_t(index)].popup->content, buttons[Pick(4)], false, Action::Launch);
}

QString HostSimulation::RunContentAction(
    int index, QWidget* target, Qt::MouseButton button, bool click, Action action)
{
    PresenterSlot& slot = presenters[size_t(index)];
    Popup* popup = slot.popup.get();

    PendingAction next;
    next.notification = slot.notification;
    next.action = action;
    next.expected = button == Qt::LeftButton;
    next.presenter = index;
    next.other = (index + 1 + Pick(PresenterCount - 1)) % PresenterCount;
    if (next.expected && Chance(50))
        next.reaction = Reaction(1 + Pick(5));
    pending = next;

    contentInAction = popup->content;
    if (click)
        QTest::mouseClick(target, button);
    else
        QTest::mousePress(target, button, {}, QPoint(target->width() / 2, target->height() - 2));
    contentInAction = nullptr;

    const PendingAction done = *pending;
    pending.reset();
    QString what = QStringLiteral("%1 %2 on presenter %3's '%4'")
                       .arg(click ? QStringLiteral("click") : QStringLiteral("press"))
                       .arg(click                          ? target->objectName()
                               : button == Qt::LeftButton  ? QStringLiteral("left")
                               : button == Qt::RightButton ? QStringLiteral("right")
                                                           : QStringLiteral("middle"))
                       .arg(index)
                       .arg(done.notification->title);
    if (!done.expected)
        return what;
    Expect(done.ran, "the action did not run");
    ++stats.actions;
    // The content closes itself once its action returns; a popup withdrawn by the action
    // slides nothing out any more.
    if (slot.popup.get() == popup)
        popup->model.ContentHidden();
    return what + done.description;
}

void HostSimulation::OnAction(Notification* notification, Action action)
{
    const char* name = action == Action::Launch ? "Launch" : "RemindLater";
    if (!pending || !pending->expected || pending->ran || pending->notification != notification
        || pending->action != action) {
        Fail(QStringLiteral("unexpected %1 of '%2'").arg(QLatin1String(name), notification->title));
        return;
    }
    pending->ran = true;
    if (action == Action::Launch)
        ++notification->launches;
    else
        ++notification->remindLaters;

    const int index = pending->presenter;
    const int other = pending->other;
    QString what;
    switch (pending->reaction) {
    case Reaction::Nothing:
        return;
    case Reaction::ShowOnSamePresenter:
        what = ShowOn(index, PickForShow());
        break;
    case Reaction::HideOnSamePresenter:
        what = HideOn(index, presenters[size_t(index)].notification);
        break;
    case Reaction::DropSamePresenter:
        what = DropPresenter(index);
        break;
    case Reaction::ShowOnOtherPresenter:
        what = ShowOn(other, PickForShow());
        break;
    case Reaction::DropOtherPresenter:
        what = presenters[size_t(other)].presenter ? DropPresenter(other) : QString();
        break;
    }
    ++stats.reactions;
    pending->description = QStringLiteral("; inside %1: %2").arg(QLatin1String(name), what);
}

QString HostSimulation::Hover()
{
    std::vector<Popup*> candidates;
    for (Popup* popup : LivePopups()) {
        if (popup->model.IsVisible())
            candidates.push_back(popup);
    }
    if (candidates.empty())
        return StepAnimations();
    Popup* popup = candidates[size_t(Pick(int(candidates.size())))];
    const bool enter = Chance(50);
    SendHover(popup->window, enter ? QEvent::HoverEnter : QEvent::HoverLeave);
    if (enter)
        popup->model.HoverEnter();
    else
        popup->model.HoverLeave(operationStart);
    return QStringLiteral("hover %1 the popup of %2")
        .arg(enter ? QStringLiteral("enters") : QStringLiteral("leaves"))
        .arg(popup->content ? popup->content->objectName() : QString());
}

// Bare popups

QString HostSimulation::CreateBare(int index)
{
    BareSlot& slot = bares[size_t(index)];
    static const QSize sizes[] = { { 200, 100 }, { 150, 80 }, { 320, 120 } };
    const QSize size = sizes[Pick(3)];
    const bool reused = slot.returnedContent && Chance(50);
    QWidget* content = reused ? slot.returnedContent.release() : new QWidget;
    slot.returnedContent.reset();
    content->setObjectName(QStringLiteral("bare %1").arg(index));
    content->setMinimumSize(size);
    content->resize(size);
    slot.ownsWidget = Chance(50);
    slot.popup = std::make_unique<NotificationPopup>(content, slot.ownsWidget);

    slot.record = std::make_unique<Popup>();
    slot.record->window = content->parentWidget();
    slot.record->content = content;
    slot.record->minimum = size;
    // The default of 10 s could come due in a long run: always set one.
    const int timeout = PickTimeout();
    slot.popup->SetAutoHideTimeout(timeout);
    slot.record->model.SetAutoHideTimeout(timeout, operationStart);
    slot.generation = -1;
    slot.onClosed = OnClosed::Record;
    if (Chance(70))
        SetBareCallback(index, OnClosed::Record);
    Expect(slot.record->window
            && qstrcmp(slot.record->window->metaObject()->className(), PopupLookup::PopupClass)
                == 0,
        "content not inside a popup window");
    return QStringLiteral("create bare popup %1 (%2x%3, %4, timeout %5%6)")
        .arg(index)
        .arg(size.width())
        .arg(size.height())
        .arg(slot.ownsWidget ? QStringLiteral("owning") : QStringLiteral("not owning"))
        .arg(timeout)
        .arg(reused ? QStringLiteral(", content given back by its last popup") : QString());
}

void HostSimulation::SetBareCallback(int index, OnClosed onClosed)
{
    BareSlot& slot = bares[size_t(index)];
    const int generation = ++lastGeneration;
    const int next = onClosed == OnClosed::ReplaceItself ? ++lastGeneration : -1;
    slot.generation = generation;
    slot.onClosed = onClosed;
    slot.nextGeneration = next;
    slot.popup->SetOnClosedCallback([this, index, generation, onClosed, next](CloseReason reason) {
        BareSlot& s = bares[size_t(index)];
        switch (onClosed) {
        case OnClosed::Record:
            break;
        case OnClosed::DeletePopup:
            s.popup.reset();
            break;
        case OnClosed::ShowAgain:
            // Outside a step only a content that went away reports, and such a popup never
            // shows again; one at most per step keeps the places predictable.
            if (stepping && !shownAgainThisStep) {
                shownAgainThisStep = true;
                s.shownAgainByCallback = true;
                s.shownAgainAt = Now();
                s.popup->SmoothShow();
            }
            break;
        case OnClosed::ReplaceItself:
            s.popup->SetOnClosedCallback([this, index, next](CloseReason r) {
                bares[size_t(index)].reported.append({ next, r });
            });
            break;
        }
        // After the change, from the callback's own captures: it must still be alive.
        s.reported.append({ generation, reason });
    });
}

void HostSimulation::ExpectReport(int index, CloseReason reason)
{
    BareSlot& slot = bares[size_t(index)];
    slot.expected.append({ slot.generation, reason });
    ++stats.reports;
    switch (slot.onClosed) {
    case OnClosed::Record:
    case OnClosed::ShowAgain: // the step that showed it again takes it from here
        break;
    case OnClosed::ReplaceItself:
        slot.generation = slot.nextGeneration;
        slot.onClosed = OnClosed::Record;
        break;
    case OnClosed::DeletePopup:
        ++stats.deletedByCallback;
        Expect(!slot.popup, "the callback did not delete its popup");
        ForgetBare(index);
        break;
    }
}

void HostSimulation::ForgetBare(int index)
{
    BareSlot& slot = bares[size_t(index)];
    const QPointer<QWidget> content = slot.record->content;
    const bool contentGone = slot.record->contentGone;
    mustBeGone.push_back(slot.record->window);
    slot.record.reset();
    slot.generation = -1;
    slot.onClosed = OnClosed::Record;
    if (slot.ownsWidget || contentGone) {
        Expect(content.isNull(), "owned content survived its popup");
        return;
    }
    Expect(content && !content->parentWidget() && content->isHidden(),
        "content not given back parentless and hidden");
    if (content && Chance(50))
        slot.returnedContent.reset(content.data());
    else
        delete content.data();
}

QString HostSimulation::BareShow()
{
    const int index = Pick(BareCount);
    BareSlot& slot = bares[size_t(index)];
    if (!slot.popup)
        return CreateBare(index);
    slot.popup->SmoothShow();
    if (slot.record->contentGone)
        return QStringLiteral("bare %1: SmoothShow without content").arg(index);
    PlaceOnShow(*slot.record, slot.record->model.IsVisible());
    slot.record->model.SmoothShow(operationStart);
    return QStringLiteral("bare %1: SmoothShow").arg(index);
}

QString HostSimulation::BareHide()
{
    const int index = Pick(BareCount);
    BareSlot& slot = bares[size_t(index)];
    if (!slot.popup)
        return CreateBare(index);
    slot.popup->SmoothHide();
    slot.record->model.SmoothHide();
    return QStringLiteral("bare %1: SmoothHide").arg(index);
}

QString HostSimulation::BareTimeout()
{
    const int index = Pick(BareCount);
    BareSlot& slot = bares[size_t(index)];
    if (!slot.popup)
        return CreateBare(index);
    const int timeout = PickTimeout();
    slot.popup->SetAutoHideTimeout(timeout);
    slot.record->model.SetAutoHideTimeout(timeout, operationStart);
    return QStringLiteral("bare %1: timeout %2").arg(index).arg(timeout);
}

QString HostSimulation::BareContentClose()
{
    const int index = Pick(BareCount);
    BareSlot& slot = bares[size_t(index)];
    if (!slot.popup)
        return CreateBare(index);
    if (slot.record->contentGone)
        return StepAnimations();
    slot.record->content->close();
    slot.record->model.ContentHidden();
    return QStringLiteral("bare %1: content closes itself").arg(index);
}

QString HostSimulation::BareCallback()
{
    const int index = Pick(BareCount);
    BareSlot& slot = bares[size_t(index)];
    if (!slot.popup)
        return CreateBare(index);
    if (Chance(30)) {
        slot.popup->SetOnClosedCallback({});
        slot.generation = -1;
        slot.onClosed = OnClosed::Record;
        return QStringLiteral("bare %1: callback removed").arg(index);
    }
    static const std::pair<OnClosed, const char*> kinds[] = {
        { OnClosed::Record, "records" },
        { OnClosed::DeletePopup, "deletes its popup" },
        { OnClosed::ShowAgain, "shows its popup again" },
        { OnClosed::ReplaceItself, "replaces itself" },
    };
    const auto& [kind, name] = kinds[Pick(int(std::size(kinds)))];
    SetBareCallback(index, kind);
    return QStringLiteral("bare %1: callback replaced by one that %2")
        .arg(index)
        .arg(QLatin1String(name));
}

QString HostSimulation::BareDestroy()
{
    const int index = Pick(BareCount);
    BareSlot& slot = bares[size_t(index)];
    if (!slot.popup)
        return CreateBare(index);
    const bool wasVisible = slot.record->model.IsVisible();
    slot.popup.reset();
    ForgetBare(index);
    return QStringLiteral("bare %1: destroyed%2")
        .arg(index)
        .arg(wasVisible ? QStringLiteral(" while on screen") : QString());
}

// A new minimum size, as a host's content gets when its text or its style sheet changes.
QString HostSimulation::BareResize()
{
    const int index = Pick(BareCount);
    BareSlot& slot = bares[size_t(index)];
    if (!slot.popup)
        return CreateBare(index);
    Popup& popup = *slot.record;
    if (popup.contentGone)
        return StepAnimations();
    static const QSize sizes[] = { { 200, 100 }, { 200, 180 }, { 320, 60 }, { 150, 80 } };
    const QRect before = Place(popup);
    popup.minimum = sizes[Pick(int(std::size(sizes)))];
    popup.content->setMinimumSize(popup.minimum);
    // The popup follows from the event loop: the only events delivered are those the new
    // minimum posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ++stats.resized;
    if (popup.model.IsVisible())
        RestorePlaces(popup, before);
    return QStringLiteral("bare %1: content's minimum %2x%3")
        .arg(index)
        .arg(popup.minimum.width())
        .arg(popup.minimum.height());
}

QString HostSimulation::BareContentGoes()
{
    const int index = Pick(BareCount);
    BareSlot& slot = bares[size_t(index)];
    if (!slot.popup)
        return CreateBare(index);
    if (slot.record->contentGone)
        return StepAnimations();
    const QPointer<QWidget> content = slot.record->content;
    QString how;
    switch (Pick(3)) {
    case 0:
        content->setAttribute(Qt::WA_DeleteOnClose);
        content->close();
        slot.record->model.ContentHidden();
        how = QStringLiteral("closes itself, deleted on close");
        break;
    case 1:
        content->deleteLater();
        how = QStringLiteral("deletes itself later");
        break;
    default:
        delete content.data();
        how = QStringLiteral("deleted by the host");
        break;
    }
    // The deferred delete, then the close report that the popup posts.
    TestAnimationDriver::DeliverPostedEvents();
    TestAnimationDriver::DeliverPostedEvents();
    Expect(content.isNull(), "the content was not destroyed");
    ++stats.contentsGone;
    Popup& popup = *slot.record;
    const bool onScreen = popup.model.IsVisible();
    const CloseReason reason = popup.model.ReasonNow();
    popup.model.Withdraw();
    popup.contentGone = true;
    if (onScreen && slot.generation >= 0)
        ExpectReport(index, reason);
    for (const auto& withdrawnPopup : withdrawn)
        mustBeGone.push_back(withdrawnPopup->window);
    withdrawn.clear();
    return QStringLiteral("bare %1: content %2%3")
        .arg(index)
        .arg(how, onScreen ? QStringLiteral(" while on screen") : QString());
}

// Time

QString HostSimulation::StepAnimations()
{
    static const int durations[] = { 16, 50, 100, 250, 500, 1000, 1500 };
    static const int ticks[] = { 16, 16, 33, 100 };
    const int ms = durations[Pick(int(std::size(durations)))];
    const int tick = ticks[Pick(int(std::size(ticks)))];
    shownAgainThisStep = false;
    for (BareSlot& slot : bares)
        slot.shownAgainByCallback = false;
    stepping = true;
    driver.Step(ms, tick);
    stepping = false;

    QVector<QRect> leftDuringStep;
    std::vector<int> shownAgain;
    for (int i = 0; i < PresenterCount + BareCount; ++i) {
        BareSlot* bare = i < PresenterCount ? nullptr : &bares[size_t(i - PresenterCount)];
        Popup* popup = bare ? bare->record.get() : presenters[size_t(i)].popup.get();
        if (!popup)
            continue;
        const bool slidingOut = popup->model.GetState() == PopupModel::State::SlidingOut;
        const CloseReason reason = popup->model.ReasonNow();
        const PopupModel::SlideEnd end = popup->model.Advance(ms);
        if (end == PopupModel::SlideEnd::Maybe) {
            ++stats.slideEndsObserved;
            // A callback that ran has seen the slide-out end, whatever the window shows now.
            const bool calledBack = bare && bare->reported.size() > bare->expected.size();
            popup->model.ResolveSlideEnd(slidingOut
                    ? calledBack || !popup->window || !popup->window->isVisible()
                    : popup->window->geometry() == Place(*popup));
        }
        if (slidingOut && !popup->model.IsVisible()) {
            ++stats.slideOutsEnded;
            leftDuringStep.append(Place(*popup));
            if (bare && bare->generation >= 0) {
                if (bare->shownAgainByCallback)
                    shownAgain.push_back(i - PresenterCount);
                ExpectReport(i - PresenterCount, reason); // may delete the record
            }
        }
    }
    for (const int index : shownAgain) {
        BareSlot& slot = bares[size_t(index)];
        Popup& popup = *slot.record;
        ++stats.shownAgainByCallback;
        // The slide-in began inside the step: how far it got is read off the window's slide.
        const QVariantAnimation* slide = PopupLookup::RunningSlide(popup.window);
        popup.model.ShownAgainDuringStep(
            slot.shownAgainAt, slide ? slide->currentTime() : PopupConstants::SlideDuration);
        popup.lastWidth = 0;
        leftDuringStep.removeOne(Place(popup));
        PlaceShownAgain(popup, leftDuringStep);
    }
    // Withdrawn popups are deleted with the posted events.
    for (const auto& popup : withdrawn)
        mustBeGone.push_back(popup->window);
    withdrawn.clear();
    return QStringLiteral("step %1 ms in ticks of %2").arg(ms).arg(tick);
}

QString HostSimulation::Wait()
{
    static const int durations[] = { 0, 5, 20 };
    const int ms = durations[Pick(int(std::size(durations)))];
    qint64 until = Now() + ms;
    std::vector<Popup*> firing;
    for (Popup* popup : LivePopups()) {
        const PopupModel::Countdown& countdown = popup->model.GetCountdown();
        if (!countdown.armed)
            continue;
        if (countdown.interval <= MaxShortTimeout) {
            firing.push_back(popup);
            until = std::max(until, countdown.latest + 1);
        }
    }
    for (Popup* popup : LivePopups()) {
        const PopupModel::Countdown& countdown = popup->model.GetCountdown();
        Expect(
            !countdown.armed || countdown.interval <= MaxShortTimeout || countdown.earliest > until,
            "a long countdown came due: this run is too long for its timeouts");
    }
    const qint64 start = Now();
    while (Now() < until)
        QTest::qWait(int(until - Now()));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    TestAnimationDriver::DeliverPostedEvents();
    stats.waitedMs += int(Now() - start);

    for (Popup* popup : firing) {
        popup->model.CountdownFired();
        ++stats.countdownsFired;
    }
    for (const auto& popup : withdrawn)
        mustBeGone.push_back(popup->window);
    withdrawn.clear();
    return QStringLiteral("wait %1 ms: %2 countdowns fire").arg(ms).arg(firing.size());
}

// Checks

std::vector<HostSimulation::Popup*> HostSimulation::LivePopups()
{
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

void HostSimulation::Expect(bool condition, const char* what)
{
    if (!condition)
        Fail(QString::fromUtf8(what));
}

void HostSimulation::Fail(const QString& what)
{
    if (!failure.isEmpty())
        return;
    QStringList lines;
    lines << QStringLiteral("seed %1, operation #%2: %3").arg(seed).arg(operation).arg(what);
    lines << QStringLiteral("repeat with NUVALET_STRESS_SEED=%1 NUVALET_STRESS_OPS=%2")
                 .arg(seed)
                 .arg(operation);
    lines << QStringLiteral("last operations:");
    for (const QString& line : recent)
        lines << QStringLiteral("  ") + line;
    failure = lines.join(QLatin1Char('\n'));
}

void HostSimulation::CheckPopup(Popup& popup, const char* kind, int index)
{
    const auto name = [&] {
        return QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(index);
    };
    QWidget* window = popup.window;
    if (popup.contentGone) {
        Expect(!window->isVisible(),
            [&] { return name() + QStringLiteral(": on screen without its content"); });
        return;
    }
    Expect(popup.content && popup.content->parentWidget() == window,
        [&] { return name() + QStringLiteral(": content no longer in its popup"); });
    if (!popup.content)
        return;
    const PopupModel& model = popup.model;
    Expect(!model.GetCountdown().armed || model.IsVisible(),
        [&] { return name() + QStringLiteral(": the model counts down on a hidden popup"); });
    Expect(window->isVisible() == model.IsVisible(), [&] {
        return name()
            + QStringLiteral(": %1, but expected %2")
                  .arg(window->isVisible() ? QStringLiteral("visible") : QStringLiteral("hidden"),
                      QLatin1String(StateName(model.GetState())));
    });
    if (!window->isVisible() || !model.IsVisible())
        return;
    Expect(popup.content->isVisible(), [&] { return name() + QStringLiteral(": content hidden"); });

    const QRect full = Place(popup);
    const QRect g = window->geometry();
    const auto shows = [&](const char* problem) {
        return name()
            + QStringLiteral(" (%1) at %2, full %3: %4")
                  .arg(QLatin1String(StateName(model.GetState())), Describe(g), Describe(full),
                      QLatin1String(problem));
    };
    if (!model.IsSliding())
        popup.movedWhileSliding = false;
    if (model.GetState() == PopupModel::State::Shown) {
        Expect(g == full, [&] { return shows("not at the full rectangle"); });
    } else if (popup.movedWhileSliding) {
        // On its way from where it was to its new place: only its end is known.
    } else if (model.AtSlideStart() && model.GetState() == PopupModel::State::SlidingOut) {
        Expect(g == full, [&] { return shows("a slide-out starts from the full rectangle"); });
    } else {
        // Right taskbar edge: the window grows to the left from the full rectangle's last
        // column, and the platform may give a collapsed window a width of 1.
        Expect(g.top() == full.top() && g.height() == full.height() && g.left() >= full.left()
                && g.left() <= full.right()
                && (g.right() == full.right() || g.right() == full.right() - 1),
            [&] { return shows("outside the slide"); });
        if (model.AtSlideStart()) {
            Expect(g.left() == full.right() && g.width() <= 1,
                [&] { return shows("a slide-in starts collapsed"); });
        } else if (model.GetState() == PopupModel::State::SlidingIn) {
            Expect(g.width() >= popup.lastWidth, [&] { return shows("the slide-in shrank"); });
        } else {
            Expect(g.width() <= popup.lastWidth, [&] { return shows("the slide-out grew"); });
        }
    }
    popup.lastWidth = g.width();
}

void HostSimulation::CheckAll()
{
    Expect(recorder.Warnings().isEmpty(),
        [&] { return QStringLiteral("warning: ") + recorder.Warnings().join(QLatin1Char('\n')); });

    QSet<QWidget*> expected;
    for (Popup* popup : LivePopups()) {
        Expect(!popup->window.isNull(), "a live popup's window was deleted");
        expected.insert(popup->window);
    }
    for (const auto& popup : withdrawn) {
        Expect(!popup->window.isNull(), "a withdrawn popup was deleted too early");
        Expect(!popup->window || !popup->window->isVisible(), "a withdrawn popup is still visible");
        expected.insert(popup->window);
    }
    for (const QPointer<QWidget>& window : mustBeGone)
        Expect(window.isNull(), "a replaced or dropped popup was not deleted");
    mustBeGone.clear();
    const QWidgetList windows = PopupLookup::Windows();
    const QSet<QWidget*> actual(windows.begin(), windows.end());
    Expect(actual == expected, [&] {
        return QStringLiteral("%1 popup windows, expected %2")
            .arg(actual.size())
            .arg(expected.size());
    });
    if (!failure.isEmpty())
        return;

    for (int i = 0; i < PresenterCount; ++i) {
        if (presenters[size_t(i)].popup)
            CheckPopup(*presenters[size_t(i)].popup, "popup of presenter", i);
    }
    for (int i = 0; i < BareCount; ++i) {
        BareSlot& slot = bares[size_t(i)];
        if (slot.record)
            CheckPopup(*slot.record, "bare popup", i);
        Expect(slot.reported == slot.expected, [&] {
            return QStringLiteral("bare popup %1 reported %2, expected %3")
                .arg(i)
                .arg(DescribeReports(slot.reported), DescribeReports(slot.expected));
        });
    }

    // Popups on screen never cover each other, but for one shown when the column was full.
    const std::vector<Popup*> live = LivePopups();
    for (size_t i = 0; i < live.size(); ++i) {
        for (size_t j = i + 1; j < live.size(); ++j) {
            const Popup& a = *live[i];
            const Popup& b = *live[j];
            if (!a.model.IsVisible() || !b.model.IsVisible() || a.overOthers || b.overOthers)
                continue;
            Expect(IsFree(Place(a), { Place(b) }), [&] {
                return QStringLiteral("popups on screen at %1 and %2 are not 10 pixels apart")
                    .arg(Describe(Place(a)), Describe(Place(b)));
            });
        }
    }

    for (const auto& n : notifications) {
        if (n->gone)
            continue;
        long references = n->host ? 1 : 0;
        for (const PresenterSlot& slot : presenters) {
            references += slot.notification == n.get() ? 1 : 0;
            references += slot.popup && slot.popup->notification == n.get() ? 1 : 0;
        }
        for (const auto& popup : withdrawn)
            references += popup->notification == n.get() ? 1 : 0;
        Expect(n->object.use_count() == references, [&] {
            return QStringLiteral("'%1' has %2 references, expected %3")
                .arg(n->title)
                .arg(n->object.use_count())
                .arg(references);
        });
        const std::shared_ptr<FakeNotification> fake = n->object.lock();
        if (!fake) {
            n->gone = true;
            continue;
        }
        const FakeNotification::Calls& calls = fake->calls;
        Expect(calls.title == n->widgetsBuilt && calls.informativeMessage == n->widgetsBuilt
                && calls.launchButtonText == n->widgetsBuilt
                && calls.remindButtonText == n->widgetsBuilt
                && calls.launchButtonVisible == n->widgetsBuilt,
            [&] {
                return QStringLiteral("'%1' queried %2 times for %3 widgets")
                    .arg(n->title)
                    .arg(calls.Queries())
                    .arg(n->widgetsBuilt);
            });
        Expect(calls.launch == n->launches && calls.remindLater == n->remindLaters, [&] {
            return QStringLiteral("'%1': %2 launches and %3 reminders, expected %4 and %5")
                .arg(n->title)
                .arg(calls.launch)
                .arg(calls.remindLater)
                .arg(n->launches)
                .arg(n->remindLaters);
        });
    }
}

bool HostSimulation::TearDown()
{
    recent.push_back(QStringLiteral("tear down"));
    for (int i = 0; i < PresenterCount; ++i) {
        if (presenters[size_t(i)].presenter)
            DropPresenter(i);
    }
    for (BareSlot& slot : bares) {
        slot.returnedContent.reset();
        if (!slot.popup)
            continue;
        mustBeGone.push_back(slot.record->window);
        const QPointer<QWidget> content = slot.record->content;
        const bool contentGone = slot.record->contentGone;
        slot.popup.reset();
        slot.record.reset();
        Expect((slot.ownsWidget || contentGone) == content.isNull(),
            "content not deleted with the popup that owned it");
        delete content.data();
    }
    TestAnimationDriver::DeliverPostedEvents();
    for (const auto& popup : withdrawn)
        mustBeGone.push_back(popup->window);
    withdrawn.clear();
    CheckAll();
    Expect(PopupLookup::Windows().isEmpty(), "popups left after tear-down");
    for (const auto& n : notifications) {
        Expect(n->object.use_count() == (n->passing ? 0 : 1),
            [&] { return QStringLiteral("'%1' still referenced by the library").arg(n->title); });
    }
    return failure.isEmpty();
}

QString HostSimulation::Failure() const
{
    return failure;
}

QString HostSimulation::Statistics() const
{
    return QStringLiteral("%1 operations: %2 actions (%3 calling back), %4 countdowns fired, "
                          "%5 slide-outs ended, %6 close reports, %7 popups withdrawn from "
                          "inside an action, %8 slide ends checked on screen, %9 ms waited; "
                          "%10 popups stacked, %11 over others for want of room; %12 deleted "
                          "and %13 shown again by their callbacks, %14 contents gone; %15 "
                          "contents resized, %16 popups moved to make room")
        .arg(operation)
        .arg(stats.actions)
        .arg(stats.reactions)
        .arg(stats.countdownsFired)
        .arg(stats.slideOutsEnded)
        .arg(stats.reports)
        .arg(stats.withdrawn)
        .arg(stats.slideEndsObserved)
        .arg(stats.waitedMs)
        .arg(stats.stacked)
        .arg(stats.overOthers)
        .arg(stats.deletedByCallback)
        .arg(stats.shownAgainByCallback)
        .arg(stats.contentsGone)
        .arg(stats.resized)
        .arg(stats.movedByResize);
}
