// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_WAYLANDPOPUPPLATFORM_H
#define NUVALET_WAYLANDPOPUPPLATFORM_H

#include "PopupPlatform.h"

#include <QHash>

namespace LayerShellQt {
class Window;
}

namespace Tarkel::Nuvalet {

/**
 * Qt's wayland platform on a compositor with layer surfaces: each popup window is a layer
 * surface anchored to the bottom-right corner of the primary output, placed by its margins.
 * The compositor keeps it clear of the zones that bars reserve, which Qt does not report.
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
    /** The primary output, with the corner fixed at its bottom: the compositor adds the bars. */
    ScreenAreas Areas() const override;
    /** Only the size and the margins reach the compositor: a position means nothing there. */
    void SetGeometry(QWidget* window, const QRect& geometry) const override;

private:
    // The layer surface of each window that PrepareWindow() made one.
    QHash<const QWidget*, LayerShellQt::Window*> layers;
};

} // namespace Tarkel::Nuvalet

#endif // NUVALET_WAYLANDPOPUPPLATFORM_H
