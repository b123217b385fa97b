// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_NOTIFICATIONPOPUP_H
#define NUVALET_NOTIFICATIONPOPUP_H

#include <Nuvalet/nuvalet_export.h>

#include <QFrame>

#include <functional>
#include <memory>

namespace Tarkel::Nuvalet {

class NotificationPopupPrivate;

/**
 * @brief A frameless, always-on-top, translucent tool-tip window that shows one
 * content widget in the taskbar corner of the primary screen.
 *
 * The popup slides in and out by animating its window geometry for 1000 ms, hides
 * itself after an auto-hide timeout (10000 ms by default) whose countdown stops while
 * the pointer is over it, slides out when its content widget hides itself, and tells
 * an optional callback why it closed.
 *
 * The popup is always a top-level window. Its QFrame base is private: use only the
 * members below. All members must be called on the GUI thread.
 *
 * Screen readers are told of the content widget as an alert (QAccessible::AlertMessage)
 * that appears when the popup shows, which they speak as they do a message box. Its name
 * is the content's accessibleName() or, where that is empty, its windowTitle(); its
 * description the content's accessibleDescription(); its children are the content's own.
 * Give your content one of the two, and a description, for it to be spoken. The popup's
 * window is titled with the same name ("Notification" when the content has none). The
 * popup never takes the keyboard focus.
 *
 * The host owns the popup (it cannot be parented or deleteLater()'d through the private
 * base), for example as a member next to the window that shows it:
 *
 * @code
 * auto* content = new MyWidget;   // its minimum size is the popup's size
 * content->setFixedSize(340, 120);
 * m_popup = std::make_unique<Tarkel::Nuvalet::NotificationPopup>(content, true); // owns content
 * m_popup->SetAutoHideTimeout(5000);
 * m_popup->SetOnClosedCallback([](auto reason) { qDebug() << "closed" << reason; });
 * m_popup->SmoothShow();
 * @endcode
 */
class NUVALET_EXPORT NotificationPopup : private QFrame
{
    Q_OBJECT

public:
    /** Why a popup became hidden; passed to the on-closed callback. */
    enum CloseReason
    {
        /** Hidden by the auto-hide timeout or by SmoothHide(). */
        ClosedAutomatically = 0,
        /** Hidden after its content widget hid itself (the user acted on it). */
        ClosedByUser = 1,
    };

    /** The auto-hide timeout of a new popup, in milliseconds. */
    static constexpr int DefaultAutoHideTimeout = 10000;

    /**
     * Creates a hidden popup around @p widget (the content, not a parent).
     *
     * The content widget becomes a child of the popup and keeps its own size; the
     * popup's full size is the content's minimumSize(), which it follows while on the
     * screen, other popups making room (see @ref md_docs_placement). With @p ownsWidget true the
     * popup deletes the content with itself; with false the popup gives it back,
     * parentless and hidden, on destruction. A null @p widget gives a popup that never
     * shows.
     *
     * Content destroyed while the popup lives (Qt::WA_DeleteOnClose, deleteLater(), or
     * deleted by its owner) takes the popup off the screen at once, without a slide-out;
     * if it was visible, the close is reported once from the event loop, as ClosedByUser
     * when the content had closed itself first and ClosedAutomatically otherwise. The
     * popup then never shows again.
     */
    NotificationPopup(QWidget* widget, bool ownsWidget);

    /**
     * Destroys the popup at once: a visible or sliding popup vanishes without a
     * slide-out, and the on-closed callback is not called.
     */
    ~NotificationPopup() override;

    /**
     * Sets the auto-hide timeout in milliseconds; 0 (or less) means never.
     *
     * A running countdown starts again from the full new value, except for 0, which
     * leaves it to fire once with the old value. Otherwise the value applies from the
     * next SmoothShow().
     */
    void SetAutoHideTimeout(int timeout);

    /**
     * Replaces the on-closed callback; an empty function removes it.
     *
     * The callback runs synchronously once each time the visible popup becomes
     * hidden, at the end of its slide-out. It is not called when the popup is
     * destroyed, nor when the application shuts down.
     *
     * It runs once the popup has hidden, and the popup does nothing more after it
     * returns: the callback may delete the popup, replace or clear itself (it stays
     * alive until it returns), or call SmoothShow() again. A window hidden by other code
     * (through the content's window()) reports from the event loop instead.
     */
    void SetOnClosedCallback(std::function<void(CloseReason)> callback);

    /**
     * Slides the popup in from the taskbar side and starts the auto-hide countdown.
     *
     * On a popup that is sliding out this cancels the slide-out: the popup slides in
     * again and no close is reported. Likewise for a window hidden by other code whose
     * report still waits for the event loop: the popup is back, and reports nothing.
     */
    void SmoothShow();

    /**
     * Stops the countdown and slides the popup out; it is hidden, and the close
     * reported, when the slide-out ends. A second call during a slide restarts the
     * slide-out from the full rectangle. On a hidden popup nothing is reported.
     */
    void SmoothHide();

private:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    friend class NotificationPopupPrivate;
    const std::unique_ptr<NotificationPopupPrivate> d;
};

} // namespace Tarkel::Nuvalet

#endif // NUVALET_NOTIFICATIONPOPUP_H
