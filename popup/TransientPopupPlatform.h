// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_TRANSIENTPOPUPPLATFORM_H
#define NUVALET_TRANSIENTPOPUPPLATFORM_H

#include "PopupPlatform.h"

#include <QPointer>
#include <QVector>

class QWindow;

namespace Tarkel::Nuvalet {

/**
 * A window system on which a client places no window of its own, such as a Wayland
 * compositor without layer surfaces: each popup is a transient popup of one of the host's
 * windows, in that window's bottom-right corner. Such a popup takes no keyboard focus, and
 * the compositor places it relative to its parent. Popups follow their window into its new
 * corner when it is resized, and leave with it when it hides. A host that shows no window gets
 * its popups as windows of their own, placed by the compositor.
 */
class TransientPopupPlatform : public PopupPlatform
{
    Q_OBJECT

public:
    explicit TransientPopupPlatform(QObject* parent);
    ~TransientPopupPlatform() override;

    void PrepareWindow(QWidget* window) override;
    /** The anchor window's area, in which the popups stack; the screen's without one. */
    ScreenAreas Areas() const override;
    /** Not before Qt 6.8, which moves and resizes a popup that is shown. */
    bool ShowsSlides() const override;

    /**
     * The host window that popups are attached to now: the one of the popups on the screen,
     * else the focused window, else the one focused last, else any window of the host shown;
     * null when the host shows none.
     */
    QWindow* Anchor() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FocusWindowChanged(QWindow* window);
    void Attach(QWidget* popup);
    void HidePopupsOf(const QWindow* anchor);

    QVector<QPointer<QWidget>> popups;
    QPointer<QWindow> lastFocused;
};

} // namespace Tarkel::Nuvalet

#endif // NUVALET_TRANSIENTPOPUPPLATFORM_H
