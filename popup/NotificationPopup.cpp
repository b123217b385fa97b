// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "Compositing.h"
#include "NotificationPopup_p.h"
#include "ScreenPlacement.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QPropertyAnimation>

namespace Tarkel::Nuvalet {

namespace {

constexpr int SlideDuration = 1000;

// A widget must not outlive QApplication: one destroyed afterwards (a popup held by a
// host's static presenter, say) crashes inside ~QWidget. Every live popup is therefore
// known here, and the application's destructor takes their windows down first.
// An intrusive list of plain pointers: registering cannot fail, and popups held in
// statics can still unregister after every other static is gone.
NotificationPopupPrivate* firstLivePopup = nullptr;
bool shutdownRoutineAdded = false;

} // namespace

NotificationPopupPrivate::NotificationPopupPrivate(NotificationPopup* q)
    : q(q)
{
    nextLive = firstLivePopup;
    if (firstLivePopup)
        firstLivePopup->previousLive = this;
    firstLivePopup = this;

    if (!shutdownRoutineAdded) {
        shutdownRoutineAdded = true;
        qAddPostRoutine(&NotificationPopupPrivate::ReleaseAllWindows);
    }
}

NotificationPopupPrivate::~NotificationPopupPrivate()
{
    if (previousLive)
        previousLive->nextLive = nextLive;
    else
        firstLivePopup = nextLive;
    if (nextLive)
        nextLive->previousLive = previousLive;

    if (!ownsWidget && widget)
        widget->setParent(nullptr);
    // onClosedCallback, then timer, then the form go with the members in reverse order.
}

void NotificationPopupPrivate::ReleaseAllWindows()
{
    shutdownRoutineAdded = false;
    // Deleting content runs host code (a notification may go with it and take a presenter
    // and its popup along), so the list is walked again from the start after each change.
    for (NotificationPopupPrivate* popup = firstLivePopup; popup;) {
        if (popup->orphaned) {
            delete popup->q;
            popup = firstLivePopup;
        } else if (!popup->released) {
            popup->ReleaseWindow();
            popup = firstLivePopup;
        } else {
            popup = popup->nextLive;
        }
    }
}

void NotificationPopupPrivate::ReleaseWindow()
{
    released = true;
    timer.stop();
    QWidget* window = q;
    qDeleteAll(window->findChildren<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly));
    window->hide();
    if (widget) {
        widget->removeEventFilter(q);
        if (ownsWidget)
            delete widget;
        else
            widget->setParent(nullptr);
        widget = nullptr;
    }
}

void NotificationPopupPrivate::HideAndDeleteLater(NotificationPopup* popup)
{
    NotificationPopupPrivate* d = popup->d.get();
    d->orphaned = true;
    d->timer.stop();
    QWidget* window = popup;
    window->hide();
    window->deleteLater();
}

void NotificationPopupPrivate::StartCountdown()
{
    // A negative timeout means "never", like 0, and must not reach QTimer, which warns.
    if (autoHideTimeout <= 0)
        return;
    timer.setSingleShot(true);
    timer.start(autoHideTimeout);
}

void NotificationPopupPrivate::ReportClose()
{
    if (onClosedCallback)
        onClosedCallback(closedByUser ? NotificationPopup::ClosedByUser
                                      : NotificationPopup::ClosedAutomatically);
}

QPair<QRect, QRect> NotificationPopupPrivate::PopupGeometries(bool showing) const
{
    const QSize size = widget->minimumSize();
    const QRect full(CornerPosition(size), size);
    QRect collapsed = full;
    switch (DetectTaskbarEdge()) {
    case TaskbarEdge::Top:
        collapsed.setHeight(0);
        break;
    case TaskbarEdge::Bottom:
        collapsed.setHeight(0);
        collapsed.moveTo(full.bottomLeft());
        break;
    case TaskbarEdge::Left:
        collapsed.setWidth(0);
        break;
    case TaskbarEdge::Right:
        collapsed.setWidth(0);
        collapsed.moveTo(full.topRight());
        break;
    }
    return showing ? qMakePair(collapsed, full) : qMakePair(full, collapsed);
}

void NotificationPopupPrivate::AnchorContent(const QSize& popupSize)
{
    const TaskbarEdge edge = DetectTaskbarEdge();
    if (edge == TaskbarEdge::Top || edge == TaskbarEdge::Left)
        widget->move(popupSize.width() - widget->width(), popupSize.height() - widget->height());
}

NotificationPopup::NotificationPopup(QWidget* widget, bool ownsWidget)
    : QFrame(nullptr, Qt::ToolTip | Qt::WindowStaysOnTopHint)
    , d(std::make_unique<NotificationPopupPrivate>(this))
{
    d->ui.setupUi(this);
    setWindowModality(Qt::NonModal);
    setAttribute(Qt::WA_Hover, true);
    setAttribute(Qt::WA_TranslucentBackground, true);
    installEventFilter(this);
    connect(&d->timer, &QTimer::timeout, [this] { SmoothHide(); });
    SetWidget(widget, ownsWidget);
}

NotificationPopup::~NotificationPopup()
{
    if (d->widget)
        d->widget->removeEventFilter(this);
    removeEventFilter(this);
    d.reset();
}

void NotificationPopup::SetWidget(QWidget* widget, bool ownsWidget)
{
    d->ownsWidget = ownsWidget;
    d->widget = widget;
    if (!widget)
        return;
    widget->setWindowFlags(Qt::Widget);
    widget->setWindowModality(Qt::NonModal);
    widget->setParent(this);
    widget->installEventFilter(this);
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
    d->closedByUser = false;
    d->widget->move(0, 0);
    d->widget->show();
    d->StartCountdown();
    StartAnimation(d->PopupGeometries(true), {});
    // The native window is created by the first show(), with the visual chosen then.
    if (!testAttribute(Qt::WA_WState_Created))
        ApplyCompositingMode(this);
    show();
    // Screen readers announce it as they do a message box; the popup takes no focus.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void NotificationPopup::SmoothHide()
{
    d->timer.stop();
    if (!d->widget)
        return;
    StartAnimation(d->PopupGeometries(false), [this] { hide(); });
}

void NotificationPopup::StartAnimation(
    const QPair<QRect, QRect>& geometries, const std::function<void()>& onFinished)
{
    // Qt stops a running animation of the same property when this one starts, without
    // emitting finished(): the newest slide always wins, which keeps two animations
    // from fighting over the geometry and a popup shown again from being hidden.
    auto* animation = new QPropertyAnimation(this, QByteArrayLiteral("geometry"), this);
    animation->setDuration(SlideDuration);
    animation->setStartValue(geometries.first);
    animation->setEndValue(geometries.second);
    if (onFinished)
        connect(animation, &QAbstractAnimation::finished, this, onFinished);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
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
            d->closedBySystem = true;
            return QFrame::eventFilter(watched, event);
        default:
            break;
        }
    }
    if (watched == d->widget && event->type() == QEvent::HideToParent) {
        d->closedByUser = true;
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
    // A popup taken off the screen by its owner or by the application's shutdown is
    // gone as far as the host is concerned: no close to report.
    if (!d->orphaned && !d->released && !d->closedBySystem)
        d->ReportClose();
    d->closedBySystem = false;
    d->timer.stop();
    QFrame::hideEvent(event);
}

} // namespace Tarkel::Nuvalet
