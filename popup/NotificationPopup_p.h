// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_NOTIFICATIONPOPUP_P_H
#define NUVALET_NOTIFICATIONPOPUP_P_H

#include "ui_NotificationPopup.h"

#include <Nuvalet/NotificationPopup.h>

#include <QTimer>

namespace Tarkel::Nuvalet {

class NotificationPopupPrivate
{
public:
    using CloseReason = NotificationPopup::CloseReason;

    explicit NotificationPopupPrivate(NotificationPopup* q);
    ~NotificationPopupPrivate();

    void StartCountdown();
    void ReportClose();
    QPair<QRect, QRect> PopupGeometries(bool showing) const;
    void AnchorContent(const QSize& popupSize);

    static NotificationPopupPrivate* Get(NotificationPopup* popup) { return popup->d.get(); }

    /**
     * Removes a popup from the screen at once and deletes it from the event loop.
     * For a popup whose content is still handling the event that made its owner let go.
     */
    static void HideAndDeleteLater(NotificationPopup* popup);

    Ui::NotificationPopup ui;
    QTimer timer;
    int autoHideTimeout = 10000;
    QWidget* widget = nullptr;
    bool ownsWidget = false;
    bool closedByUser = false;
    std::function<void(CloseReason)> onClosedCallback;

    // Bookkeeping for application shutdown and for owners that let go from inside an event.
    NotificationPopup* const q;
    bool orphaned = false; // nobody owns it any more; deleted from the event loop
    bool released = false; // its window was taken down at application shutdown
    bool closedBySystem = false; // the hide under way follows a close event
    NotificationPopupPrivate* previousLive = nullptr;
    NotificationPopupPrivate* nextLive = nullptr;

private:
    static void ReleaseAllWindows();
    void ReleaseWindow();
};

} // namespace Tarkel::Nuvalet

#endif // NUVALET_NOTIFICATIONPOPUP_P_H
