// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "NotificationPopupDisposal.h"
#include "PopupPlatform.h"
#include "ScreenPlacement.h"
#include "ui_NotificationPopup.h"

#include <Nuvalet/NotificationPopup.h>

#include <QAccessible>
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

class NotificationPopupPrivate
{
public:
    using CloseReason = NotificationPopup::CloseReason;

    /** Where a popup is in its life, as far as its owner and the application go. */
    enum class Lifecycle
    {
        Live, // owned, shown and hidden by its owner
        Orphaned, // its owner let go: hidden, and deleted from the event loop
        Released, // its window was taken down at application shutdown
    };

    explicit NotificationPopupPrivate(NotificationPopup* q);
    ~NotificationPopupPrivate();

    void SetWidget(QWidget* content, bool owns);
    void GiveBackWidget();
    void StartCountdown();
    void FinishSlideOut();
    void ContentDestroyed();
    void ReportPendingClose();
    void StopSlides();
    bool HasRunningSlide() const;
    void IgnoreStyleSheetGeometry();
    void FollowCompositing();
    void ChoosePlace();
    QPair<QRect, QRect> PopupGeometries(bool showing) const;
    void AnchorContent(const QSize& popupSize);
    void StartAnimation(
        const QPair<QRect, QRect>& geometries, const std::function<void()>& onFinished);

    static void HideAndDeleteLater(NotificationPopup* popup);

    Ui::NotificationPopup ui;
    QTimer timer;
    // The slide under way, if any; it deletes itself when it stops.
    QPointer<QVariantAnimation> slide;
    int autoHideTimeout = NotificationPopup::DefaultAutoHideTimeout;
    // Content may be destroyed under the popup: by itself (Qt::WA_DeleteOnClose, deleteLater())
    // or by a host that owns it.
    QPointer<QWidget> widget;
    bool ownsWidget = false;
    bool widgetQuitOnClose = false; // the content's own Qt::WA_QuitOnClose, given back with it
    bool closedByUser = false;
    std::function<void(CloseReason)> onClosedCallback;

    NotificationPopup* const q;
    Lifecycle lifecycle = Lifecycle::Live;
    // The hide under way follows a close event, which is not the popup's own doing.
    bool closedBySystem = false;
    // The popup is hiding itself, and reports once QWidget::hide() has returned: the host's
    // callback may delete the popup, which hide() goes on using.
    bool hidingItself = false;
    bool closePending = false;
    // The window is being replaced by one of another kind: not a hide of the popup.
    bool replacingWindow = false;
    // From SmoothShow() until the window hides, the popup holds its place in the stack of
    // popups in the corner: its full rectangle, this far from the corner.
    int stackOffset = 0;
    NotificationPopupPrivate* previousLive = nullptr;
    NotificationPopupPrivate* nextLive = nullptr;

private:
    static void ReleaseAllWindows();
    void ReleaseWindow();
};

namespace {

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

    if (!ownsWidget)
        GiveBackWidget();
    // onClosedCallback, then timer, then the form go with the members in reverse order.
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
    widget = nullptr;
}

void NotificationPopupPrivate::ReleaseAllWindows()
{
    shutdownRoutineAdded = false;
    // Deleting content runs host code (a notification may go with it and take a presenter
    // and its popup along), so the list is walked again from the start after each change.
    for (NotificationPopupPrivate* popup = firstLivePopup; popup;) {
        if (popup->lifecycle == Lifecycle::Orphaned) {
            delete popup->q;
            popup = firstLivePopup;
        } else if (popup->lifecycle == Lifecycle::Live) {
            popup->ReleaseWindow();
            popup = firstLivePopup;
        } else {
            popup = popup->nextLive;
        }
    }
}

void NotificationPopupPrivate::ReleaseWindow()
{
    lifecycle = Lifecycle::Released;
    timer.stop();
    StopSlides();
    QWidget* window = q;
    window->hide();
    if (ownsWidget && widget) {
        widget->disconnect(q);
        delete widget.data();
    }
    GiveBackWidget();
}

void NotificationPopupPrivate::HideAndDeleteLater(NotificationPopup* popup)
{
    NotificationPopupPrivate* d = popup->d.get();
    d->lifecycle = Lifecycle::Orphaned;
    d->timer.stop();
    QWidget* window = popup;
    window->hide();
    window->deleteLater();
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
    hidingItself = true;
    q->hide();
    hidingItself = false;
    ReportPendingClose();
}

void NotificationPopupPrivate::ContentDestroyed()
{
    widget = nullptr;
    if (lifecycle != Lifecycle::Live || !q->isVisible())
        return;
    // Nothing is left to slide: the popup leaves at once. Hidden as by someone else, so that
    // it reports from the event loop: a callback that deleted the popup now would delete the
    // dying content again.
    StopSlides();
    q->hide();
}

void NotificationPopupPrivate::ReportPendingClose()
{
    if (!std::exchange(closePending, false))
        return;
    const CloseReason reason
        = closedByUser ? NotificationPopup::ClosedByUser : NotificationPopup::ClosedAutomatically;
    // The callback may replace itself or delete the popup: it runs on a copy, and last.
    const auto callback = onClosedCallback;
    if (callback)
        callback(reason);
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
    if (window->isVisible() && widget && !HasRunningSlide())
        PopupPlatform::Instance()->SetGeometry(window, PopupGeometries(true).second);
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
    if (visible) {
        replacingWindow = true;
        window->hide();
    }
    if (created)
        q->destroy();
    platform->ApplyCompositingMode(window);
    platform->PrepareWindow(window);
    if (visible) {
        window->show();
        replacingWindow = false;
    }
}

bool NotificationPopupPrivate::HasRunningSlide() const
{
    return slide && slide->state() == QAbstractAnimation::Running;
}

void NotificationPopupPrivate::ChoosePlace()
{
    // Every popup of the process counts, and none moves another: a slide would stop.
    const ScreenAreas areas = PopupPlatform::Instance()->Areas();
    QVector<QRect> taken;
    for (const NotificationPopupPrivate* other = firstLivePopup; other; other = other->nextLive) {
        if (other != this && other->q->isVisible() && other->widget)
            taken.append(StackedRectangle(areas, other->widget->minimumSize(), other->stackOffset));
    }
    const QSize size = widget->minimumSize();
    // Called before show(): a visible popup is one shown again.
    const QWidget* window = q;
    if (!window->isVisible()
        || !IsFreePlace(areas, StackedRectangle(areas, size, stackOffset), taken))
        stackOffset = StackOffset(areas, size, taken);
}

QPair<QRect, QRect> NotificationPopupPrivate::PopupGeometries(bool showing) const
{
    const ScreenAreas areas = PopupPlatform::Instance()->Areas();
    const QRect full = StackedRectangle(areas, widget->minimumSize(), stackOffset);
    const QRect collapsed = CollapsedRectangle(full, DetectTaskbarEdge(areas));
    return showing ? qMakePair(collapsed, full) : qMakePair(full, collapsed);
}

void NotificationPopupPrivate::AnchorContent(const QSize& popupSize)
{
    const TaskbarEdge edge = DetectTaskbarEdge(PopupPlatform::Instance()->Areas());
    if (edge == TaskbarEdge::Top || edge == TaskbarEdge::Left)
        widget->move(popupSize.width() - widget->width(), popupSize.height() - widget->height());
}

void NotificationPopupPrivate::StartAnimation(
    const QPair<QRect, QRect>& geometries, const std::function<void()>& onFinished)
{
    // The newest slide always wins: the running one stops without emitting finished(), which
    // keeps two slides from fighting over the geometry and a popup shown again from being
    // hidden. Stopped rather than deleted, since this may run inside its finished().
    if (slide)
        slide->stop();
    slide = new QVariantAnimation(q);
    slide->setDuration(SlideDuration);
    slide->setStartValue(geometries.first);
    slide->setEndValue(geometries.second);
    // Every frame goes through the platform, which knows how a window is placed there.
    QObject::connect(slide, &QVariantAnimation::valueChanged, q, [this](const QVariant& frame) {
        PopupPlatform::Instance()->SetGeometry(q, frame.toRect());
    });
    if (onFinished)
        QObject::connect(slide, &QAbstractAnimation::finished, q, onFinished);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    // A variant animation reports no value at its start: the first frame is set here, as a
    // property animation would.
    PopupPlatform::Instance()->SetGeometry(q, geometries.first);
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
    d->closedByUser = false;
    d->widget->move(0, 0);
    d->widget->show();
    d->StartCountdown();
    d->ChoosePlace();
    d->StartAnimation(d->PopupGeometries(true), {});
    d->FollowCompositing();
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
    d->StartAnimation(d->PopupGeometries(false), [this] { d->FinishSlideOut(); });
}

bool NotificationPopup::event(QEvent* event)
{
    const bool handled = QFrame::event(event);
    // A style sheet's sizes are applied while the popup is polished, and resize it at once.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        d->IgnoreStyleSheetGeometry();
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
    if (d->replacingWindow) {
        QFrame::hideEvent(event);
        return;
    }
    // A popup taken off the screen by its owner or by the application's shutdown is
    // gone as far as the host is concerned: no close to report.
    const bool report
        = d->lifecycle == NotificationPopupPrivate::Lifecycle::Live && !d->closedBySystem;
    d->closedBySystem = false;
    d->timer.stop();
    QFrame::hideEvent(event);
    if (!report)
        return;
    d->closePending = true;
    // Hidden by someone else through the window: QWidget::hide() is still under way.
    if (!d->hidingItself)
        QMetaObject::invokeMethod(
            this, [this] { d->ReportPendingClose(); }, Qt::QueuedConnection);
}

} // namespace Tarkel::Nuvalet
