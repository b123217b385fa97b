// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_NOTIFICATIONPOPUP_P_H
#define NUVALET_NOTIFICATIONPOPUP_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the Nuvalet API: the popup's internals, for the presenter and the
// white-box tests. It may change from version to version without notice.
//

#include "ModalInputPass.h"
#include "PopupSlide.h"
#include "PopupStack.h"

#include <Nuvalet/NotificationPopup.h>

#include <QPointer>
#include <QTimer>

#include <functional>

namespace Tarkel::Nuvalet {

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

    static NotificationPopupPrivate* Get(NotificationPopup* popup) { return popup->d.get(); }
    /** The popup whose window is @p window; null when it is no popup's. */
    static NotificationPopupPrivate* Get(QWidget* window);

    explicit NotificationPopupPrivate(NotificationPopup* q);
    ~NotificationPopupPrivate();

    QWidget* Window() const override;
    bool IsOnScreen() const override;
    QSize FullSize() const override;
    void PlaceChanged() override;
    bool ReleaseAtShutdown() override;

    /**
     * Takes the popup off the screen at once, without a close report, for an owner that
     * deletes it next but has something to do before: deleting it may run host code.
     */
    void TakeOffScreen();

    /**
     * Takes the popup off the screen at once, without a close report, and deletes it from the
     * event loop. For an owner that lets go of a popup whose content is still handling the
     * event that made it let go: deleting the popup then would pull the stack from under it.
     */
    void HideAndDeleteLater();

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
    void StartSlide(PopupSlide::Direction direction);
    void SlideFinished(PopupSlide::Direction direction);
    void ContentDestroyed();
    void IgnoreStyleSheetGeometry();
    void FollowContentSize();
    void FollowCompositing();
    void AnchorContent(const QSize& popupSize);

    NotificationPopup* const q;
    QTimer countdown;
    ModalInputPass modalInputPass;
    PopupSlide slide;
    int autoHideTimeout = NotificationPopup::DefaultAutoHideTimeout;
    // Content may be destroyed under the popup: by itself (Qt::WA_DeleteOnClose, deleteLater())
    // or by a host that owns it.
    QPointer<QWidget> widget;
    bool ownsWidget = false;
    bool widgetQuitOnClose = false; // the content's own Qt::WA_QuitOnClose, given back with it
    std::function<void(CloseReason)> onClosedCallback;

    State state = State::Hidden;
    // What the next report says: ClosedByUser once the content hid itself since SmoothShow().
    CloseReason reason = NotificationPopup::ClosedAutomatically;

private:
    void ReleaseWindow();
};

} // namespace Tarkel::Nuvalet

#endif // NUVALET_NOTIFICATIONPOPUP_P_H
