// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "HostSimulation.h"

#include "FakeNotification.h"
#include "PopupConstants.h"
#include "PopupLookup.h"

#include <Nuvalet/PresenterFactory.h>

#include <QApplication>
#include <QCursor>
#include <QHoverEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <climits>
#include <iterator>

using Tarkel::Nuvalet::NotificationPopup;
using Tarkel::Nuvalet::Presenter::Factory;
using CloseReason = NotificationPopup::CloseReason;

namespace {

// Flexible widgets take their size from the host's style sheet; one name gets its own.
constexpr char WideName[] = "stressWide";
// Minimum sizes that ShowOn expects new content to have. The two flexible ones repeat the numbers
// in StyleSheet, so each pair has to be changed together.
const QSize StandardSize(350, 150);
const QSize FlexibleSize(240, 80);
const QSize WideFlexibleSize(320, 110);
// Qt style sheets write the :: of a C++ class name as --. Both rules match a flexible widget named
// stressWide, and the #stressWide rule wins because an id selector is more specific than a type
// selector.
const char* const StyleSheet = "Tarkel--Nuvalet--Presenter--FlexibleNotificationWidget"
                               " { min-width: 240px; min-height: 80px; }"
                               " #stressWide { min-width: 320px; min-height: 110px; }";

// Short countdowns fire at the next Wait, and only there: no timer fires while Step
// delivers posted events. None is under 20 ms, which Qt's Windows event dispatcher delivers
// as posted events. The others never fire within any run of the test.
constexpr int MaxShortTimeout = 60;
// Wait tells short countdowns from endless ones by comparing the interval with MaxShortTimeout, so
// no entry here may exceed that constant.
constexpr int ShortTimeouts[] = { 20, 25, 35, 50, MaxShortTimeout };
constexpr int EndlessTimeouts[] = { 0, -1, INT_MIN, 3600 * 1000, INT_MAX };
// CreatePresenter reads bit 0 as "flexible". 1, 3, -1 and INT_MAX have it set; 0, 2, INT_MIN and
// 0x100 do not, so both kinds of content are equally likely.
constexpr int Flags[] = { 0, 1, 2, 3, -1, INT_MIN, INT_MAX, 0x100 };

// Length of both pool and twins. Entry i of one has the same title as entry i of the other, which
// PickForHide relies on to find a twin.
constexpr int PoolSize = 5;

// Sends a made-up hover event straight to the popup window, and the handler has run by the time
// this returns. Entering moves from (-1, -1) to (5, 5), leaving goes the opposite way, so old and
// new position always lie on different sides of the window's corner.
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

// The seed goes to the report as well as to the generator. The model's coin toss draws from the
// same generator as the operations, so each toss the model makes shifts all later picks; adding or
// removing a draw anywhere changes what a given seed plays.
HostSimulation::HostSimulation(quint32 seed)
    : report(seed)
    , model(report, [this] { return Chance(50); })
    , invariants(model, report, recorder)
    , random(seed)
{
    clock.start();
    // Popups never appear under the pointer, so no real hover reaches them.
    QCursor::setPos(0, 0);
    // Saved so that the destructor can put it back; the application object outlives this
    // simulation. The new sheet has to be set before the first popup is built, because ShowOn
    // checks content sizes that come from it.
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
    for (PresenterSlot& slot : model.presenters)
        slot.presenter.reset();
    for (BareSlot& slot : model.bares) {
        // A popup may or may not own its content, so the content is tracked by a QPointer taken
        // before the popup dies. If the popup deleted the widget the pointer is null and the
        // delete below does nothing; otherwise the widget is deleted here.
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

// Returns a value from 0 to bound - 1, both included. The bound must be at least 1, since the
// distribution needs a range that is not empty; callers check their candidate lists for that
// first.
int HostSimulation::Pick(int bound)
{
    return std::uniform_int_distribution<int>(0, bound - 1)(random);
}

// Pick(100) gives 0 to 99, so Chance(30) is true for 0 to 29, which is 30 cases of 100. Chance(0)
// is never true and Chance(100) always is.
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

// The record lives on the heap and is owned by model.notifications, so the raw pointer returned
// here and captured by both callbacks stays valid while that vector grows. Both callbacks lead to
// OnAction, which decides whether the call was due.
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
    // A weak reference next to the strong one in host. It lets ShowOn and HideOn borrow the
    // object, and lets TearDown count who still holds it after host has been reset.
    n->object = n->host;
    n->title = title;
    n->passing = passing;
    model.notifications.push_back(std::move(record));
    return n;
}

// Out of 100 draws, about 55 give a pool entry, 20 a twin, 20 a new passing notification and 5
// null, which stands for showing an empty pointer. A passing notification is made anew each time,
// so it is shown only once.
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

// Picks what to hide: the notification shown, its twin, an earlier one, a pool entry or null. With
// nothing shown yet the result is always null.
HostSimulation::Notification* HostSimulation::PickForHide(int index)
{
    const PresenterSlot& slot = model.presenters[size_t(index)];
    const int choice = Pick(100);
    if (choice < 50 || !slot.notification)
        return slot.notification;
    // A passing notification has no twin, so the loop finds nothing and the draw falls through to
    // the cases below. With choice 60, for instance, it then takes an earlier notification if
    // there is one, and a pool entry if not.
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

// Runs one random operation on the real popups and on the model, then compares the two. Returns
// false once the report holds a failure.
bool HostSimulation::RunOperation()
{
    report.BeginOperation();
    // Whatever the operation does to a real timer happens between this moment and end. The model
    // is given operationStart when a countdown begins and end when it is settled, so the true
    // start lies within those limits.
    operationStart = Now();
    report.Record(RunRandomOperation());

    const qint64 end = Now();
    for (Popup* popup : model.LivePopups())
        popup->model.SettleCountdown(end);
    // After a failure the model and the real popups may already disagree, so a further comparison
    // would add nothing useful.
    if (!report.Failed())
        invariants.Check();
    return !report.Failed();
}

QString HostSimulation::RunRandomOperation()
{
    // The order has to match the weights below, since the number drawn is used directly as a Kind.
    // KindCount has to stay last because it sizes the array.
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
    // Relative weights that add up to 89, so Step comes up 18 times in 89, or about 20%, and
    // WaitForTimers 3 times in 89. An enumerator added without a weight would compile, get 0 and
    // never be drawn.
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
        return OnRandomBare(&HostSimulation::BareShow);
    case BareHiding:
        return OnRandomBare(&HostSimulation::BareHide);
    case BareTiming:
        return OnRandomBare(&HostSimulation::BareTimeout);
    case BareClosing:
        return OnRandomBare(&HostSimulation::BareContentClose);
    case BareCalling:
        return OnRandomBare(&HostSimulation::BareCallback);
    case BareDestroying:
        return OnRandomBare(&HostSimulation::BareDestroy);
    case BareContentGoing:
        return OnRandomBare(&HostSimulation::BareContentGoes);
    case BareResizing:
        return OnRandomBare(&HostSimulation::BareResize);
    case WaitForTimers:
        return Wait();
    default:
        return StepAnimations();
    }
}

// Presenters

QString HostSimulation::CreatePresenter(int index)
{
    // Called only for a slot without a presenter. DropPresenter has already retired the popup by
    // then, so clearing the slot leaves nothing on screen unaccounted for.
    PresenterSlot& slot = model.presenters[size_t(index)];
    static const QString names[] = { QStringLiteral("stressFlex"), QLatin1String(WideName), {} };
    slot.name = names[Pick(3)];
    slot.notification = nullptr;
    slot.popup.reset();
    slot.shownBefore.clear();
    // One presenter in five is made from the name alone and is expected to give standard content
    // with timeout 0. The others get a random timeout and random flags, of which only bit 0
    // affects what is expected.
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
    report.Expect(slot.presenter != nullptr, "the factory gave no presenter");
    return QStringLiteral("create presenter %1 (%2, timeout %3, name '%4')")
        .arg(index)
        .arg(slot.flexible ? QStringLiteral("flexible") : QStringLiteral("standard"))
        .arg(slot.timeout)
        .arg(slot.name);
}

// Shows a notification on the real presenter, finds the window that appeared, checks its content
// and records it in the model. It also runs from OnAction, while a button's handler is still on
// the stack.
QString HostSimulation::ShowOn(int index, Notification* notification)
{
    PresenterSlot& slot = model.presenters[size_t(index)];
    QString what;
    if (!slot.presenter)
        what = CreatePresenter(index) + QStringLiteral(", then ");

    std::shared_ptr<FakeNotification> shared;
    // The strong reference has to be taken before host is reset, or a passing notification would
    // be destroyed before it is shown. Afterwards only shared and the library keep it alive.
    if (notification) {
        shared = notification->object.lock();
        if (notification->passing)
            notification->host.reset();
    }
    what += QStringLiteral("show '%1' on presenter %2")
                .arg(notification ? notification->title : QStringLiteral("(empty)"))
                .arg(index);

    // Show does not return its popup, so the window is found by comparing the lists of popup
    // windows before and after the call. Exactly one new window is expected.
    const QWidgetList before = PopupLookup::Windows();
    slot.presenter->Show(shared);
    // Gives up the local reference at once. From here on a passing notification lives only as long
    // as the library holds it.
    shared.reset();
    if (!notification)
        return what; // ignored

    ++notification->widgetsBuilt;
    if (slot.popup)
        model.Retire(std::move(slot.popup));
    // The same notification shown twice in a row lands in shownBefore while it is also the current
    // one. HideOn compares with the current one, so picking it from this list still counts as
    // hiding what is shown.
    if (slot.notification)
        slot.shownBefore.push_back(slot.notification);
    slot.notification = notification;

    QWidget* window = nullptr;
    const QWidgetList after = PopupLookup::Windows();
    for (QWidget* candidate : after) {
        if (before.contains(candidate))
            continue;
        report.Expect(!window, "Show made more than one popup");
        window = candidate;
    }
    report.Expect(window != nullptr, "Show made no popup");
    if (!window)
        return what;

    auto popup = std::make_unique<Popup>();
    popup->window = window;
    popup->content = PopupLookup::Content(window);
    popup->notification = notification;
    // The popup takes the timeout the presenter has at this moment. PresenterTimeout changes
    // slot.timeout later without touching popups that already exist.
    popup->model = PopupModel(slot.timeout);
    QWidget* content = popup->content;
    report.Expect(content != nullptr, "the new popup does not hold just one content widget");
    if (content) {
        popup->minimum = content->minimumSize();
        const char* expectedClass
            = slot.flexible ? PopupLookup::FlexibleContentClass : PopupLookup::StandardContentClass;
        report.Expect(qstrcmp(content->metaObject()->className(), expectedClass) == 0, [&] {
            return QStringLiteral("content is a %1, not a %2")
                .arg(QLatin1String(content->metaObject()->className()),
                    QLatin1String(expectedClass));
        });
        // Standard content has one size whatever its name. Flexible content is 320x110 when named
        // stressWide and 240x80 otherwise, as the style sheet says.
        const QSize expectedSize = !slot.flexible  ? StandardSize
            : slot.name == QLatin1String(WideName) ? WideFlexibleSize
                                                   : FlexibleSize;
        report.Expect(popup->minimum == expectedSize, [&] {
            return QStringLiteral("content's minimum size %1x%2")
                .arg(popup->minimum.width())
                .arg(popup->minimum.height());
        });
        if (slot.flexible)
            report.Expect(content->objectName() == slot.name, [&] {
                return QStringLiteral("flexible content named '%1'").arg(content->objectName());
            });
        const auto* title = content->findChild<QLabel*>(QStringLiteral("title"));
        report.Expect(title && title->text() == notification->title,
            "content shows the title of another notification");
    }
    // The previous popup has gone (or left the screen) before this one chose its place.
    model.PlaceOnShow(*popup, false);
    popup->model.SmoothShow(operationStart);
    slot.popup = std::move(popup);
    return what;
}

// Passes the notification to the real presenter's Hide and updates the model only if it is the one
// shown. A passing notification from shownBefore may be destroyed already; its weak reference then
// locks to null and Hide gets an empty pointer.
QString HostSimulation::HideOn(int index, Notification* notification)
{
    PresenterSlot& slot = model.presenters[size_t(index)];
    if (!slot.presenter)
        return CreatePresenter(index);
    std::shared_ptr<FakeNotification> shared = notification ? notification->object.lock() : nullptr;
    slot.presenter->Hide(shared);
    shared.reset();
    // Compares records, not titles: a twin has the same title, but hiding it must leave the popup
    // alone. The slot keeps its notification after a hide, so hiding it again reaches the model
    // again.
    const bool shown = notification && notification == slot.notification;
    if (shown && slot.popup)
        slot.popup->model.SmoothHide();
    return QStringLiteral("hide '%1' on presenter %2%3")
        .arg(notification ? notification->title : QStringLiteral("(empty)"))
        .arg(index)
        .arg(shown ? QString() : QStringLiteral(" (not the one shown)"));
}

// Destroys the presenter and hands its popup to the model as retired. An empty slot gets a new
// presenter instead, so a caller that must not create one has to check first, as OnAction and
// TearDown do.
QString HostSimulation::DropPresenter(int index)
{
    PresenterSlot& slot = model.presenters[size_t(index)];
    if (!slot.presenter)
        return CreatePresenter(index);
    slot.presenter.reset();
    slot.notification = nullptr;
    if (slot.popup)
        model.Retire(std::move(slot.popup));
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
    PresenterSlot& slot = model.presenters[size_t(index)];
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
        const PresenterSlot& slot = model.presenters[size_t(i)];
        // Only a popup that the model says is on screen and that still has its content can be
        // clicked. If there is none, the operation becomes an animation step, so a draw is never
        // wasted.
        if (slot.popup && slot.popup->model.IsVisible() && slot.popup->content)
            candidates.push_back(i);
    }
    if (candidates.empty())
        return StepAnimations();
    const int index = candidates[size_t(Pick(int(candidates.size())))];
    QWidget* content = model.presenters[size_t(index)].popup->content;

    QAbstractButton* launch = PopupLookup::LaunchButton(content);
    QAbstractButton* remind = PopupLookup::RemindButton(content);
    report.Expect(launch && remind, "content without its two buttons");
    if (!launch || !remind)
        return QStringLiteral("click (no buttons)");
    // A hidden button cannot be clicked.
    const bool onLaunch = launch->isVisible() && Chance(50);
    return RunContentAction(index, onLaunch ? launch : remind, Qt::LeftButton, true,
        onLaunch ? Action::Launch : Action::RemindLater);
}

// Presses a mouse button on the flexible content itself, not on one of its two buttons. The left
// button comes up in two of four draws and must run Launch; the right and middle ones must run
// nothing.
QString HostSimulation::FlexiblePress()
{
    std::vector<int> candidates;
    for (int i = 0; i < PresenterCount; ++i) {
        const PresenterSlot& slot = model.presenters[size_t(i)];
        if (slot.flexible && slot.popup && slot.popup->model.IsVisible() && slot.popup->content)
            candidates.push_back(i);
    }
    if (candidates.empty())
        return StepAnimations();
    const int index = candidates[size_t(Pick(int(candidates.size())))];
    static const Qt::MouseButton buttons[]
        = { Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton };
    return RunContentAction(index, model.presenters[size_t(index)].popup->content, buttons[Pick(4)],
        false, Action::Launch);
}

// Announces the action it expects, sends the mouse event and then checks what happened. The event
// is handled synchronously, so OnAction and any reaction inside it finish before the QTest call
// returns.
QString HostSimulation::RunContentAction(
    int index, QWidget* target, Qt::MouseButton button, bool click, Action action)
{
    PresenterSlot& slot = model.presenters[size_t(index)];
    // A reaction may replace or drop this popup during the click. After the event the pointer is
    // therefore first compared with the slot's current popup and used only if they match.
    Popup* popup = slot.popup.get();

    PendingAction next;
    next.notification = slot.notification;
    next.action = action;
    next.expected = button == Qt::LeftButton;
    next.presenter = index;
    // Gives any presenter except this one, and needs at least two of them. With 3 presenters and
    // index 2, Pick(2) yields 0 or 1, so other becomes 0 or 1 and never 2.
    next.other = (index + 1 + Pick(PresenterCount - 1)) % PresenterCount;
    if (next.expected && Chance(50))
        next.reaction = Reaction(1 + Pick(5));
    pending = next;

    // Tells the model whose handler is running, because a reaction may retire that very popup
    // while its content is still on the call stack. It has to be cleared as soon as the event is
    // handled.
    model.contentInAction = popup->content;
    if (click)
        QTest::mouseClick(target, button);
    else
        QTest::mousePress(target, button, {}, QPoint(target->width() / 2, target->height() - 2));
    model.contentInAction = nullptr;

    // Copied from pending and not from next, because OnAction writes ran and description into
    // pending. Resetting it makes any action that arrives later a failure.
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
    report.Expect(done.ran, "the action did not run");
    ++report.counts.actions;
    // The content closes itself once its action returns; a popup withdrawn by the action
    // slides nothing out any more.
    if (slot.popup.get() == popup)
        popup->model.ContentHidden();
    return what + done.description;
}

// Called by the fake notification when the library runs one of its actions. It checks the call
// against pending, counts it, and may then change presenters from inside the handler.
void HostSimulation::OnAction(Notification* notification, Action action)
{
    const char* name = action == Action::Launch ? "Launch" : "RemindLater";
    // Fails an action that comes outside a click, from a button that should do nothing, a second
    // time, from another notification or of the other kind. A twin is caught here because records
    // are compared.
    if (!pending || !pending->expected || pending->ran || pending->notification != notification
        || pending->action != action) {
        report.Fail(
            QStringLiteral("unexpected %1 of '%2'").arg(QLatin1String(name), notification->title));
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
        what = HideOn(index, model.presenters[size_t(index)].notification);
        break;
    case Reaction::DropSamePresenter:
        what = DropPresenter(index);
        break;
    case Reaction::ShowOnOtherPresenter:
        what = ShowOn(other, PickForShow());
        break;
    case Reaction::DropOtherPresenter:
        // The check is needed because DropPresenter would create a presenter in an empty slot. In
        // that case nothing is dropped and the description stays empty, though the reaction is
        // still counted.
        what = model.presenters[size_t(other)].presenter ? DropPresenter(other) : QString();
        break;
    }
    ++report.counts.reactions;
    pending->description = QStringLiteral("; inside %1: %2").arg(QLatin1String(name), what);
}

QString HostSimulation::Hover()
{
    std::vector<Popup*> candidates;
    for (Popup* popup : model.LivePopups()) {
        if (popup->model.IsVisible())
            candidates.push_back(popup);
    }
    if (candidates.empty())
        return StepAnimations();
    Popup* popup = candidates[size_t(Pick(int(candidates.size())))];
    const bool enter = Chance(50);
    SendHover(popup->window, enter ? QEvent::HoverEnter : QEvent::HoverLeave);
    // Leaving passes a start time to the model, as showing does, while entering needs none.
    if (enter)
        popup->model.HoverEnter();
    else
        popup->model.HoverLeave(operationStart);
    return QStringLiteral("hover %1 the popup of %2")
        .arg(enter ? QStringLiteral("enters") : QStringLiteral("leaves"))
        .arg(popup->content ? popup->content->objectName() : QString());
}

// Bare popups

QString HostSimulation::OnRandomBare(BareOperation operation)
{
    const int index = Pick(BareCount);
    BareSlot& slot = model.bares[size_t(index)];
    // An empty slot gets a new popup in place of the chosen operation. The bare operations can
    // therefore count on both slot.popup and slot.record being set.
    if (!slot.popup)
        return CreateBare(index);
    return (this->*operation)(index, slot);
}

QString HostSimulation::CreateBare(int index)
{
    BareSlot& slot = model.bares[size_t(index)];
    static const QSize sizes[] = { { 200, 100 }, { 150, 80 }, { 320, 120 } };
    const QSize size = sizes[Pick(3)];
    // Half the time, content given back by an earlier popup goes into the new one. release()
    // empties the slot, so the reset below deletes only a widget that was left unused.
    const bool reused = slot.returnedContent && Chance(50);
    QWidget* content = reused ? slot.returnedContent.release() : new QWidget;
    slot.returnedContent.reset();
    content->setObjectName(QStringLiteral("bare %1").arg(index));
    content->setMinimumSize(size);
    content->resize(size);
    // Decides whether the popup deletes its content when it is destroyed. TearDown needs the same
    // value to know whether the widget should have survived.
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
    // -1 means that no callback is set. In 30% of cases it stays so and no close report is
    // expected from this popup.
    slot.generation = -1;
    slot.onClosed = OnClosed::Record;
    if (Chance(70))
        SetBareCallback(index, OnClosed::Record);
    report.Expect(slot.record->window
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

// Gives the popup a callback with a number of its own, so that a report shows which callback made
// it. If lastGeneration is 7, a callback that replaces itself gets 8 and its replacement 9: the
// first close reports 8, the next one 9.
void HostSimulation::SetBareCallback(int index, OnClosed onClosed)
{
    BareSlot& slot = model.bares[size_t(index)];
    const int generation = ++lastGeneration;
    const int next = onClosed == OnClosed::ReplaceItself ? ++lastGeneration : -1;
    slot.generation = generation;
    slot.onClosed = onClosed;
    slot.nextGeneration = next;
    // Captures the index and plain values and looks the slot up on each call. DeletePopup resets
    // only the popup; the slot and its record stay, so the report can still be stored.
    slot.popup->SetOnClosedCallback([this, index, generation, onClosed, next](CloseReason reason) {
        BareSlot& s = model.bares[size_t(index)];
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
                // Recorded for the model, which cannot know otherwise that a callback showed the
                // popup in the middle of a step, nor when.
                shownAgainThisStep = true;
                s.shownAgainByCallback = true;
                s.shownAgainAt = Now();
                s.popup->SmoothShow();
            }
            break;
        case OnClosed::ReplaceItself:
            s.popup->SetOnClosedCallback([this, index, next](CloseReason r) {
                model.bares[size_t(index)].reported.append({ next, r });
            });
            break;
        }
        // After the change, from the callback's own captures: it must still be alive.
        s.reported.append({ generation, reason });
    });
}

QString HostSimulation::BareShow(int index, BareSlot& slot)
{
    slot.popup->SmoothShow();
    // SmoothShow is still called on a popup without content, but the model is left unchanged:
    // nothing may appear.
    if (slot.record->contentGone)
        return QStringLiteral("bare %1: SmoothShow without content").arg(index);
    // The second argument says whether the popup was on screen before this call, so it has to be
    // read before the model's own SmoothShow below.
    model.PlaceOnShow(*slot.record, slot.record->model.IsVisible());
    slot.record->model.SmoothShow(operationStart);
    return QStringLiteral("bare %1: SmoothShow").arg(index);
}

QString HostSimulation::BareHide(int index, BareSlot& slot)
{
    slot.popup->SmoothHide();
    slot.record->model.SmoothHide();
    return QStringLiteral("bare %1: SmoothHide").arg(index);
}

QString HostSimulation::BareTimeout(int index, BareSlot& slot)
{
    const int timeout = PickTimeout();
    slot.popup->SetAutoHideTimeout(timeout);
    // Unlike a presenter's timeout, this one applies to the existing popup, so its model is told
    // as well, with the time from which a countdown may run.
    slot.record->model.SetAutoHideTimeout(timeout, operationStart);
    return QStringLiteral("bare %1: timeout %2").arg(index).arg(timeout);
}

QString HostSimulation::BareContentClose(int index, BareSlot& slot)
{
    if (slot.record->contentGone)
        return StepAnimations();
    slot.record->content->close();
    slot.record->model.ContentHidden();
    return QStringLiteral("bare %1: content closes itself").arg(index);
}

QString HostSimulation::BareCallback(int index, BareSlot& slot)
{
    // An empty function removes the callback. The slot goes back to generation -1, the same state
    // as a popup created without one.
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

QString HostSimulation::BareDestroy(int index, BareSlot& slot)
{
    // Read before ForgetBare, which clears the popup from the model.
    const bool wasVisible = slot.record->model.IsVisible();
    slot.popup.reset();
    model.ForgetBare(index);
    return QStringLiteral("bare %1: destroyed%2")
        .arg(index)
        .arg(wasVisible ? QStringLiteral(" while on screen") : QString());
}

// A new minimum size, as a host's content gets when its text or its style sheet changes.
QString HostSimulation::BareResize(int index, BareSlot& slot)
{
    HostModel::Popup& popup = *slot.record;
    if (popup.contentGone)
        return StepAnimations();
    static const QSize sizes[] = { { 200, 100 }, { 200, 180 }, { 320, 60 }, { 150, 80 } };
    // The old place has to be computed while the model still holds the old minimum. RestorePlaces
    // needs it to see how the popup's area changed, for example when 200x100 becomes 200x180.
    const QRect before = HostModel::Place(popup);
    popup.minimum = sizes[Pick(int(std::size(sizes)))];
    popup.content->setMinimumSize(popup.minimum);
    // The popup follows from the event loop: the only events delivered are those the new
    // minimum posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ++report.counts.resized;
    if (popup.model.IsVisible())
        model.RestorePlaces(popup, before);
    return QStringLiteral("bare %1: content's minimum %2x%3")
        .arg(index)
        .arg(popup.minimum.width())
        .arg(popup.minimum.height());
}

QString HostSimulation::BareContentGoes(int index, BareSlot& slot)
{
    if (slot.record->contentGone)
        return StepAnimations();
    // Becomes null when the widget is destroyed, whichever of the three ways below does it, so one
    // check covers them all.
    const QPointer<QWidget> content = slot.record->content;
    QString how;
    switch (Pick(3)) {
    case 0:
        // With this attribute close() hides the widget and posts a deferred delete, so the object
        // still exists right after the call. The model is told of the hiding first and of the lost
        // content further down.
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
    report.Expect(content.isNull(), "the content was not destroyed");
    const bool onScreen = model.ContentGone(index);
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
    // Cleared before each step, so that at most one ShowAgain callback acts per step and the marks
    // on the slots describe this step only.
    shownAgainThisStep = false;
    for (BareSlot& slot : model.bares)
        slot.shownAgainByCallback = false;
    stepping = true;
    driver.Step(ms, tick);
    stepping = false;
    // The model gets the total time but not the tick length. The popups must therefore end up in
    // the same state whether 100 ms pass in ticks of 16 or in one of 100.
    model.Advance(ms);
    return QStringLiteral("step %1 ms in ticks of %2").arg(ms).arg(tick);
}

// Lets real time pass until every short countdown that is armed has fired, then tells the model.
// Even a wait of 0 ms lasts that long.
QString HostSimulation::Wait()
{
    static const int durations[] = { 0, 5, 20 };
    const int ms = durations[Pick(int(std::size(durations)))];
    qint64 until = Now() + ms;
    std::vector<Popup*> firing;
    for (Popup* popup : model.LivePopups()) {
        const PopupModel::Countdown& countdown = popup->model.GetCountdown();
        if (!countdown.armed)
            continue;
        if (countdown.interval <= MaxShortTimeout) {
            firing.push_back(popup);
            // Extends the wait past the latest moment this countdown can be due. At time 1000 with
            // ms 5 the end is 1005; a countdown with latest 1048 moves it to 1049.
            until = std::max(until, countdown.latest + 1);
        }
    }
    // Needs a second pass, because until is final only after all short countdowns have been seen.
    // A long countdown that could come due by then would fire without the model expecting it.
    for (Popup* popup : model.LivePopups()) {
        const PopupModel::Countdown& countdown = popup->model.GetCountdown();
        report.Expect(
            !countdown.armed || countdown.interval <= MaxShortTimeout || countdown.earliest > until,
            "a long countdown came due: this run is too long for its timeouts");
    }
    const qint64 start = Now();
    // Now() decides when the wait is over, so a qWait that returns a little early is followed by
    // another.
    while (Now() < until)
        QTest::qWait(int(until - Now()));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    TestAnimationDriver::DeliverPostedEvents();
    report.counts.waitedMs += int(Now() - start);

    // The pointers collected before the wait are still valid: a close callback may destroy a real
    // popup meanwhile, but it leaves the model's record in place.
    for (Popup* popup : firing) {
        popup->model.CountdownFired();
        ++report.counts.countdownsFired;
    }
    model.WithdrawnDeleted();
    return QStringLiteral("wait %1 ms: %2 countdowns fire").arg(ms).arg(firing.size());
}

// Destroys everything the simulation still holds and checks that the library leaves no window,
// widget or notification reference behind. Returns false if this or anything earlier failed.
bool HostSimulation::TearDown()
{
    report.Record(QStringLiteral("tear down"));
    for (int i = 0; i < PresenterCount; ++i) {
        if (model.presenters[size_t(i)].presenter)
            DropPresenter(i);
    }
    for (BareSlot& slot : model.bares) {
        slot.returnedContent.reset();
        if (!slot.popup)
            continue;
        // The window pointer is stored before the popup is destroyed, because the record that
        // holds it is reset a few lines below.
        model.mustBeGone.push_back(slot.record->window);
        const QPointer<QWidget> content = slot.record->content;
        const bool contentGone = slot.record->contentGone;
        slot.popup.reset();
        slot.record.reset();
        // The content must be gone if the popup owned it or if it went away earlier, and must
        // still exist otherwise. A surviving widget belongs to the host and is deleted just below.
        report.Expect((slot.ownsWidget || contentGone) == content.isNull(),
            "content not deleted with the popup that owned it");
        delete content.data();
    }
    // Deferred deletes have to be delivered before the model counts withdrawn popups as deleted,
    // and both have to be done before the final check.
    TestAnimationDriver::DeliverPostedEvents();
    model.WithdrawnDeleted();
    invariants.Check();
    report.Expect(PopupLookup::Windows().isEmpty(), "popups left after tear-down");
    // A passing notification had its host reset in ShowOn, so no owner may remain. Pool entries
    // and twins still have their host, which is the one reference allowed.
    for (const auto& n : model.notifications) {
        report.Expect(n->object.use_count() == (n->passing ? 0 : 1),
            [&] { return QStringLiteral("'%1' still referenced by the library").arg(n->title); });
    }
    return !report.Failed();
}
