// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "AccessibleNotification.h"
#include "ModalInputPass.h"
#include "NotificationPopupDisposal.h"
#include "PopupPlatform.h"
#include "PopupStack.h"
#include "ScreenPlacement.h"
#include "ui_NotificationPopup.h"

#include <Nuvalet/NotificationPopup.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPair>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>

#include <utility>

namespace Tarkel::Nuvalet {

namespace {

constexpr int SlideDuration = 1000;

} // namespace

class NotificationPopupPrivate : public PopupStack::Member
{
public:
    using CloseReason = NotificationPopup::CloseReason;

    /**
     * Where a popup is in its life, as far as its close report goes. It changes only through
     * the transitions below, each written once.
     */
    enum class State
    {
        Hidden, // owned and off the screen: nothing to report
        Shown, // owned and on the screen: the hide of its window reports a close
        ClosedBySystem, // closed by the window system or the shutdown: its hide reports nothing
        // Its slide-out ended and QWidget::hide() is under way: it reports once hide() has
        // returned, since the host's callback may delete the popup, which hide() goes on using.
        HidingItself,
        ReportPending, // hidden by other code: it reports from the event loop
        Orphaned, // its owner let go: hidden, and deleted from the event loop
        Released, // its window was taken down at application shutdown
        // Its window is being replaced by one of another kind: that hide is not the popup's.
        ReplacingWindow,
    };

    explicit NotificationPopupPrivate(NotificationPopup* q);
    ~NotificationPopupPrivate();

    QWidget* Window() const override;
    bool IsOnScreen() const override;
    QSize FullSize() const override;
    void PlaceChanged() override;
    bool ReleaseAtShutdown() override;

    // The transitions of the close report. WindowHidden() tells whether the report must wait
    // for the event loop.
    void Showing();
    void ContentClosed();
    void ClosedBySystem();
    bool WindowHidden();
    void ReportPendingClose();
    void LetGo(State state);

    bool IsOwned() const;
    void SetWidget(QWidget* content, bool owns);
    void GiveBackWidget();
    void StartCountdown();
    void FinishSlideOut();
    void ContentDestroyed();
    void StopSlides();
    bool HasRunningSlide() const;
    void IgnoreStyleSheetGeometry();
    void FollowContentSize();
    void FollowCompositing();
    QPair<QRect, QRect> PopupGeometries(bool showing) const;
    void AnchorContent(const QSize& popupSize);
    void StartAnimation(bool showing, const std::function<void()>& onFinished);
    void RetargetSlide();
    void ShowFrame(const QRect& frame);

    static void TakeOffScreen(NotificationPopup* popup);
    static void HideAndDeleteLater(NotificationPopup* popup);

    Ui::NotificationPopup ui;
    QTimer timer;
    ModalInputPass modalInputPass;
    // The slide under way, if any; it deletes itself when it stops.
    QPointer<QVariantAnimation> slide;
    bool slideShows = false; // whether that slide is a slide-in
    int autoHideTimeout = NotificationPopup::DefaultAutoHideTimeout;
    // Content may be destroyed under the popup: by itself (Qt::WA_DeleteOnClose, deleteLater())
    // or by a host that owns it.
    QPointer<QWidget> widget;
    bool ownsWidget = false;
    bool widgetQuitOnClose = false; // the content's own Qt::WA_QuitOnClose, given back with it
    std::function<void(CloseReason)> onClosedCallback;

    NotificationPopup* const q;
    State state = State::Hidden;
    // What the next report says: ClosedByUser once the content hid itself since SmoothShow().
    CloseReason reason = NotificationPopup::ClosedAutomatically;

private:
    void ReleaseWindow();
};

NotificationPopupPrivate::NotificationPopupPrivate(NotificationPopup* q)
    : q(q)
{ }

NotificationPopupPrivate::~NotificationPopupPrivate()
{
    if (!ownsWidget)
        GiveBackWidget();
    // onClosedCallback, then timer, then the form go with the members in reverse order; the
    // popup leaves the stack last.
}

QWidget* NotificationPopupPrivate::Window() const
{
    return q;
}

bool NotificationPopupPrivate::IsOnScreen() const
{
    const QWidget* window = q;
    return window->isVisible() && widget;
}

QSize NotificationPopupPrivate::FullSize() const
{
    return widget->minimumSize();
}

void NotificationPopupPrivate::PlaceChanged()
{
    // A running slide goes on to the new place; a popup at rest is put there.
    if (HasRunningSlide())
        RetargetSlide();
    else
        PopupPlatform::Instance()->SetGeometry(q, Place());
}

bool NotificationPopupPrivate::ReleaseAtShutdown()
{
    switch (state) {
    case State::Released:
        return false;
    case State::Orphaned:
        delete q;
        return true;
    case State::Hidden:
    case State::Shown:
    case State::ClosedBySystem:
    case State::HidingItself:
    case State::ReportPending:
    case State::ReplacingWindow:
        break;
    }
    ReleaseWindow();
    return true;
}

void NotificationPopupPrivate::Showing()
{
    // A report still waiting for the event loop is given up: the popup is back on the screen.
    if (IsOwned())
        state = State::Shown;
    reason = NotificationPopup::ClosedAutomatically;
}

void NotificationPopupPrivate::ContentClosed()
{
    reason = NotificationPopup::ClosedByUser;
}

void NotificationPopupPrivate::ClosedBySystem()
{
    if (state == State::Shown)
        state = State::ClosedBySystem;
}

bool NotificationPopupPrivate::WindowHidden()
{
    switch (state) {
    case State::Shown:
        // Hidden by someone else through the window: QWidget::hide() is still under way.
        state = State::ReportPending;
        return true;
    case State::HidingItself:
        state = State::ReportPending;
        return false;
    case State::ClosedBySystem:
        state = State::Hidden;
        return false;
    case State::Hidden:
    case State::ReportPending:
    // Taken off the screen by its owner or by the application's shutdown: gone as far as the
    // host is concerned.
    case State::Orphaned:
    case State::Released:
    case State::ReplacingWindow:
        break;
    }
    return false;
}

void NotificationPopupPrivate::ReportPendingClose()
{
    if (state != State::ReportPending)
        return;
    state = State::Hidden;
    // The callback may replace itself or delete the popup: it runs on a copy, and last.
    const auto callback = onClosedCallback;
    if (callback)
        callback(reason);
}

void NotificationPopupPrivate::LetGo(State lastState)
{
    state = lastState;
    timer.stop();
}

bool NotificationPopupPrivate::IsOwned() const
{
    return state != State::Orphaned && state != State::Released;
}

void NotificationPopupPrivate::SetWidget(QWidget* content, bool owns)
{
    ownsWidget = owns;
    widget = content;
    if (!widget)
        return;
    widget->setWindowFlags(Qt::Widget);
    widget->setWindowModality(Qt::NonModal);
    widget->setParent(q);
    AccessibleNotification::Refresh(widget);
    // Closing the content ends the popup, not the application: Qt 5 counts a parentless or
    // hidden-parented widget that closes as a window for quit-on-last-window-closed.
    widgetQuitOnClose = widget->testAttribute(Qt::WA_QuitOnClose);
    widget->setAttribute(Qt::WA_QuitOnClose, false);
    widget->installEventFilter(q);
    QObject::connect(widget, &QObject::destroyed, q, [this] { ContentDestroyed(); });
}

void NotificationPopupPrivate::GiveBackWidget()
{
    if (!widget)
        return;
    widget->removeEventFilter(q);
    widget->disconnect(q);
    widget->setAttribute(Qt::WA_QuitOnClose, widgetQuitOnClose);
    widget->setParent(nullptr);
    AccessibleNotification::Refresh(widget);
    widget = nullptr;
}

void NotificationPopupPrivate::ReleaseWindow()
{
    LetGo(State::Released);
    StopSlides();
    QWidget* window = q;
    window->hide();
    if (!ownsWidget || !widget) {
        GiveBackWidget();
        return;
    }
    // Last: the content's destructor is host code, which may delete this popup too.
    widget->disconnect(q);
    delete std::exchange(widget, nullptr).data();
}

void NotificationPopupPrivate::TakeOffScreen(NotificationPopup* popup)
{
    popup->d->LetGo(State::Orphaned);
    QWidget* window = popup;
    window->hide();
}

void TakeOffScreen(NotificationPopup* popup)
{
    NotificationPopupPrivate::TakeOffScreen(popup);
}

void NotificationPopupPrivate::HideAndDeleteLater(NotificationPopup* popup)
{
    TakeOffScreen(popup);
    QObject* object = popup;
    object->deleteLater();
}

void HideAndDeleteLater(NotificationPopup* popup)
{
    NotificationPopupPrivate::HideAndDeleteLater(popup);
}

void NotificationPopupPrivate::StartCountdown()
{
    // A negative timeout means "never", like 0, and must not reach QTimer, which warns.
    if (autoHideTimeout <= 0)
        return;
    timer.setSingleShot(true);
    timer.start(autoHideTimeout);
}

void NotificationPopupPrivate::FinishSlideOut()
{
    if (state == State::Shown)
        state = State::HidingItself;
    // The content's hide handlers are host code, which may delete the popup.
    const QPointer<QWidget> window = q;
    window->hide();
    if (window)
        ReportPendingClose();
}

void NotificationPopupPrivate::ContentDestroyed()
{
    widget = nullptr;
    if (!IsOwned() || !q->isVisible())
        return;
    // Nothing is left to slide: the popup leaves at once. Hidden as by someone else, so that
    // it reports from the event loop: a callback that deleted the popup now would delete the
    // dying content again.
    StopSlides();
    q->hide();
}

void NotificationPopupPrivate::StopSlides()
{
    delete slide.data();
}

void NotificationPopupPrivate::IgnoreStyleSheetGeometry()
{
    // The popup is a QFrame that a host's style sheet cannot single out, so rules meant for its
    // own frames would size it: it takes exactly the rectangles of its slides instead.
    QWidget* window = q;
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // A running slide sets the geometry again at its next step; a popup at rest goes back.
    if (IsOnScreen() && !HasRunningSlide())
        PopupPlatform::Instance()->SetGeometry(window, Place());
    FollowContentSize();
}

void NotificationPopupPrivate::FollowContentSize()
{
    // A new minimum size (set by the host, or by a new style sheet) takes the popup's place
    // there and then, and the stack makes room around it.
    if (IsOnScreen() && FullSize() != Place().size())
        PopupStack::Restore();
}

void NotificationPopupPrivate::FollowCompositing()
{
    // Qt picks a window's visual once, when it creates the window: a popup whose window no
    // longer fits the compositing manager gets a new one, shown where the old one was.
    QWidget* window = q;
    PopupPlatform* platform = PopupPlatform::Instance();
    const bool created = window->testAttribute(Qt::WA_WState_Created);
    if (created
        && window->testAttribute(Qt::WA_TranslucentBackground)
            == platform->BlendsTranslucentWindows())
        return;
    const bool visible = window->isVisible();
    const State before = state;
    if (visible) {
        state = State::ReplacingWindow;
        window->hide();
    }
    if (created)
        q->destroy();
    platform->ApplyCompositingMode(window);
    platform->PrepareWindow(window);
    if (visible) {
        window->show();
        state = before;
    }
}

bool NotificationPopupPrivate::HasRunningSlide() const
{
    return slide && slide->state() == QAbstractAnimation::Running;
}

QPair<QRect, QRect> NotificationPopupPrivate::PopupGeometries(bool showing) const
{
    const QRect full = Place();
    const QRect collapsed
        = CollapsedRectangle(full, DetectTaskbarEdge(PopupPlatform::Instance()->Areas()));
    return showing ? qMakePair(collapsed, full) : qMakePair(full, collapsed);
}

void NotificationPopupPrivate::AnchorContent(const QSize& popupSize)
{
    const TaskbarEdge edge = DetectTaskbarEdge(PopupPlatform::Instance()->Areas());
    if (edge == TaskbarEdge::Top || edge == TaskbarEdge::Left)
        widget->move(popupSize.width() - widget->width(), popupSize.height() - widget->height());
}

void NotificationPopupPrivate::StartAnimation(bool showing, const std::function<void()>& onFinished)
{
    const QPair<QRect, QRect> geometries = PopupGeometries(showing);
    // The newest slide always wins: the running one stops without emitting finished(), which
    // keeps two slides from fighting over the geometry and a popup shown again from being
    // hidden. Stopped rather than deleted, since this may run inside its finished().
    if (slide)
        slide->stop();
    slide = new QVariantAnimation(q);
    slideShows = showing;
    // Where frames would not show, the popup takes its last one at the next animation tick; a
    // duration of 0 would end the slide inside start(), with the caller still at work.
    slide->setDuration(PopupPlatform::Instance()->ShowsSlides() ? SlideDuration : 1);
    slide->setStartValue(geometries.first);
    slide->setEndValue(geometries.second);
    QObject::connect(slide, &QVariantAnimation::valueChanged, q,
        [this](const QVariant& frame) { ShowFrame(frame.toRect()); });
    if (onFinished)
        QObject::connect(slide, &QAbstractAnimation::finished, q, onFinished);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    // A variant animation reports no value at its start: the first frame is set here, as a
    // property animation would.
    ShowFrame(geometries.first);
}

void NotificationPopupPrivate::RetargetSlide()
{
    const QPair<QRect, QRect> geometries = PopupGeometries(slideShows);
    const qreal progress = qreal(slide->currentTime()) / slide->duration();
    if (progress <= 0) {
        slide->setStartValue(geometries.first);
        slide->setEndValue(geometries.second);
        ShowFrame(geometries.first);
        return;
    }
    // From the frame it shows now to the new end, in the time it has left.
    slide->setKeyValues({ { 0, slide->startValue() }, { progress, slide->currentValue() },
        { 1, geometries.second } });
}

void NotificationPopupPrivate::ShowFrame(const QRect& frame)
{
    // Every frame goes through the platform, which knows how a window is placed there, and
    // stays inside the popup's place (today's, also for a slide that moved on to a new one)
    // where the platform cannot show it as thin as it is.
    PopupPlatform* platform = PopupPlatform::Instance();
    platform->SetGeometry(q, ShowableFrame(frame, Place(), platform->SmallestExtent()));
}

NotificationPopup::NotificationPopup(QWidget* widget, bool ownsWidget)
    : QFrame(nullptr, Qt::ToolTip | Qt::WindowStaysOnTopHint)
    , d(std::make_unique<NotificationPopupPrivate>(this))
{
    d->ui.setupUi(this);
    setWindowModality(Qt::NonModal);
    setAttribute(Qt::WA_Hover, true);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAttribute(Qt::WA_QuitOnClose, false);
    installEventFilter(this);
    connect(&d->timer, &QTimer::timeout, [this] { SmoothHide(); });
    // A popup on the screen follows a compositing manager that starts or stops under it.
    connect(PopupPlatform::Instance(), &PopupPlatform::CompositingChanged, this, [this] {
        if (isVisible())
            d->FollowCompositing();
    });
    d->SetWidget(widget, ownsWidget);
}

// d goes with the members, before ~QFrame deletes the children: content the popup does not
// own is given back first.
NotificationPopup::~NotificationPopup()
{
    if (d->widget) {
        d->widget->removeEventFilter(this);
        d->widget->disconnect(this);
    }
    removeEventFilter(this);
}

void NotificationPopup::SetAutoHideTimeout(int timeout)
{
    d->autoHideTimeout = timeout;
    if (d->timer.isActive())
        d->StartCountdown();
}

void NotificationPopup::SetOnClosedCallback(std::function<void(CloseReason)> callback)
{
    d->onClosedCallback = std::move(callback);
}

void NotificationPopup::SmoothShow()
{
    if (!d->widget)
        return;
    // Polished now, so that no style sheet resizes the popup once its slide has begun.
    ensurePolished();
    d->Showing();
    d->widget->move(0, 0);
    d->widget->show();
    d->StartCountdown();
    if (!PopupStack::Place(d.get()))
        return;
    d->StartAnimation(true, {});
    // Before a native window is made: Qt writes the title then, and not again.
    setWindowTitle(AccessibleNotification::WindowTitle(d->widget));
    d->FollowCompositing();
    show();
    // Screen readers speak the content as an alert; the popup takes no focus.
    AccessibleNotification::Announce(this, d->widget);
}

void NotificationPopup::SmoothHide()
{
    d->timer.stop();
    if (!d->widget)
        return;
    // From where the window is: its place, brought up to date.
    if (!PopupStack::Refresh(d.get()))
        return;
    d->StartAnimation(false, [this] { d->FinishSlideOut(); });
}

bool NotificationPopup::event(QEvent* event)
{
    const bool handled = QFrame::event(event);
    // A style sheet's sizes are applied while the popup is polished, and resize it at once.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        d->IgnoreStyleSheetGeometry();
    // Posted when the content's minimum size changed.
    else if (event->type() == QEvent::LayoutRequest)
        d->FollowContentSize();
    // Each native window the popup gets, when it gets it.
    else if (event->type() == QEvent::WinIdChange)
        d->modalInputPass.Watch(this);
    return handled;
}

bool NotificationPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        switch (event->type()) {
        case QEvent::HoverEnter:
            d->timer.stop();
            return QFrame::eventFilter(watched, event);
        case QEvent::HoverLeave:
            d->StartCountdown();
            return QFrame::eventFilter(watched, event);
        case QEvent::Close:
            // Slide-outs hide, they never close: a close comes from the window system or,
            // with Qt 6, from QCoreApplication::quit(). Either way it is the application's
            // shutdown, not a close to report.
            d->ClosedBySystem();
            return QFrame::eventFilter(watched, event);
        default:
            break;
        }
    }
    if (watched == d->widget && event->type() == QEvent::HideToParent) {
        d->ContentClosed();
        // Shown again at once so that the content stays visible while the popup slides out.
        d->widget->show();
        SmoothHide();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void NotificationPopup::resizeEvent(QResizeEvent* event)
{
    if (d->widget)
        d->AnchorContent(size());
    QFrame::resizeEvent(event);
}

void NotificationPopup::hideEvent(QHideEvent* event)
{
    if (d->state == NotificationPopupPrivate::State::ReplacingWindow) {
        QFrame::hideEvent(event);
        return;
    }
    const bool reportLater = d->WindowHidden();
    d->timer.stop();
    QFrame::hideEvent(event);
    if (reportLater)
        QMetaObject::invokeMethod(
            this, [this] { d->ReportPendingClose(); }, Qt::QueuedConnection);
}

} // namespace Tarkel::Nuvalet
