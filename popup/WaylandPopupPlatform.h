// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_WAYLANDPOPUPPLATFORM_H
#define NUVALET_WAYLANDPOPUPPLATFORM_H

#include "PopupPlatform.h"

#include <QHash>
#include <QSize>

#include <memory>

class QWindow;

namespace LayerShellQt {
class Window;
}

namespace Tarkel::Nuvalet {

/**
 * Qt's wayland platform on a compositor with layer surfaces: each popup window is a layer
 * surface anchored to the bottom-right corner of the primary output, placed by its margins.
 * The compositor keeps it clear of the zones that bars reserve, which Qt does not report; an
 * unmapped layer surface anchored to all four edges, which the compositor sizes to what the
 * zones leave, tells how much room that is.
 */
class WaylandPopupPlatform : public PopupPlatform
{
    Q_OBJECT

public:
    /** Whether the compositor Qt is connected to announces the layer shell. */
    static bool CompositorHasLayerShell();

    explicit WaylandPopupPlatform(QObject* parent);
    ~WaylandPopupPlatform() override;

    void PrepareWindow(QWidget* window) override;
    /** A layer surface stays on the output it was made for: a popup on another gets a new one. */
    bool NeedsNewWindow(const QWidget* window) const override;
    /**
     * The room that the bars leave on the primary output, with the corner fixed at its bottom
     * right: the compositor tells the size of that room, not where it lies.
     */
    ScreenAreas Areas() const override;
    /** Only the size and the margins reach the compositor: a position means nothing there. */
    void SetGeometry(QWidget* window, const QRect& geometry) const override;

private:
    void MakeProbe();
    void FollowPrimaryOutput();
    void ProbeResized();

    // Sized by the compositor to the room on the primary output; never shows.
    std::unique_ptr<QWindow> probe;
    // The probe's size once the compositor configured it; empty before.
    QSize room;
    // The layer surface of each window that PrepareWindow() made one.
    QHash<const QWidget*, LayerShellQt::Window*> layers;
};

} // namespace Tarkel::Nuvalet

#endif // NUVALET_WAYLANDPOPUPPLATFORM_H
