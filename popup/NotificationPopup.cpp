// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "AccessibleNotification.h"
#include "NotificationPopup_p.h"
#include "PopupPlatform.h"
#include "ui_NotificationPopup.h"

#include <QEvent>

#include <utility>

namespace Tarkel::Nuvalet {

NotificationPopupPrivate::NotificationPopupPrivate(NotificationPopup* q)
    : q(q)
    , slide(q, [this](PopupSlide::Direction direction) { SlideFinished(direction); })
{ }

NotificationPopupPrivate::~NotificationPopupPrivate()
{
    if (!ownsWidget)
        GiveBackWidget();
    // onClosedCallback, then the slide, then the countdown go with the members in reverse
    // order; the popup leaves the stack last.
}

NotificationPopupPrivate* NotificationPopupPrivate::Get(QWidget* window)
{
    if (!window || window->metaObject() != &NotificationPopup::staticMetaObject)
        return nullptr;
    return Get(static_cast<NotificationPopup*>(window));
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
    if (slide.IsRunning())
        slide.Retarget(Place(), Collapsed());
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
    countdown.stop();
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
    slide.Stop();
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

void NotificationPopupPrivate::TakeOffScreen()
{
    LetGo(State::Orphaned);
    QWidget* window = q;
    window->hide();
}

void NotificationPopupPrivate::HideAndDeleteLater()
{
    TakeOffScreen();
    QObject* object = q;
    object->deleteLater();
}

void NotificationPopupPrivate::StartCountdown()
{
    // A negative timeout means "never", like 0, and must not reach QTimer, which warns.
    if (autoHideTimeout <= 0)
        return;
    countdown.setSingleShot(true);
    countdown.start(autoHideTimeout);
}

void NotificationPopupPrivate::StartSlide(PopupSlide::Direction direction)
{
    slide.Start(direction, Place(), Collapsed());
}

void NotificationPopupPrivate::SlideFinished(PopupSlide::Direction direction)
{
    // A popup that slid in stays; one that slid out hides.
    if (direction == PopupSlide::Direction::In)
        return;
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
    slide.Stop();
    q->hide();
}

void NotificationPopupPrivate::IgnoreStyleSheetGeometry()
{
    // The popup is a QFrame that a host's style sheet cannot single out, so rules meant for its
    // own frames would size it: it takes exactly the rectangles of its slides instead.
    QWidget* window = q;
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // A running slide sets the geometry again at its next step; a popup at rest goes back.
    if (IsOnScreen() && !slide.IsRunning())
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
    // A popup whose window no longer fits the compositing manager, or that the platform no
    // longer shows, gets a new one, shown where the old one was.
    PopupPlatform* platform = PopupPlatform::Instance();
    if (platform->FitsCompositing(q) && !platform->NeedsNewWindow(q))
        return;
    QWidget* window = q;
    const bool visible = window->isVisible();
    const State before = state;
    if (visible) {
        state = State::ReplacingWindow;
        window->hide();
    }
    platform->RemakeWindow(window);
    if (visible) {
        window->show();
        state = before;
    }
}

void NotificationPopupPrivate::AnchorContent(const QSize& popupSize)
{
    if (Edge() == TaskbarEdge::Top || Edge() == TaskbarEdge::Left)
        widget->move(popupSize.width() - widget->width(), popupSize.height() - widget->height());
}

NotificationPopup::NotificationPopup(QWidget* widget, bool ownsWidget)
    : QFrame(nullptr, Qt::ToolTip | Qt::WindowStaysOnTopHint)
    , d(std::make_unique<NotificationPopupPrivate>(this))
{
    Ui::NotificationPopup().setupUi(this);
    setWindowModality(Qt::NonModal);
    setAttribute(Qt::WA_Hover, true);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAttribute(Qt::WA_QuitOnClose, false);
    installEventFilter(this);
    connect(&d->countdown, &QTimer::timeout, [this] { SmoothHide(); });
    // A popup on the screen follows a compositing manager that starts or stops under it.
    const auto followPlatform = [this] {
        if (isVisible())
            d->FollowCompositing();
    };
    connect(PopupPlatform::Instance(), &PopupPlatform::CompositingChanged, this, followPlatform);
    // Likewise one whose window the window system no longer shows, such as a Wayland output's.
    connect(PopupPlatform::Instance(), &PopupPlatform::WindowsOutdated, this, followPlatform);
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
    if (d->countdown.isActive())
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
    d->StartSlide(PopupSlide::Direction::In);
    // Before a native window is made: Qt writes the title then, and not again.
    setWindowTitle(AccessibleNotification::WindowTitle(d->widget));
    d->FollowCompositing();
    show();
    // Screen readers speak the content as an alert; the popup takes no focus.
    AccessibleNotification::Announce(this, d->widget);
}

void NotificationPopup::SmoothHide()
{
    d->countdown.stop();
    if (!d->widget)
        return;
    // From where the window is: its place, brought up to date.
    if (!PopupStack::Refresh(d.get()))
        return;
    d->StartSlide(PopupSlide::Direction::Out);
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
            d->countdown.stop();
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
    d->countdown.stop();
    QFrame::hideEvent(event);
    if (reportLater)
        QMetaObject::invokeMethod(
            this, [this] { d->ReportPendingClose(); }, Qt::QueuedConnection);
}

} // namespace Tarkel::Nuvalet
