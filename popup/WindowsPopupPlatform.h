// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_WINDOWSPOPUPPLATFORM_H
#define NUVALET_WINDOWSPOPUPPLATFORM_H

#include "PopupPlatform.h"

namespace Tarkel::Nuvalet {

/**
 * Qt's windows platform: composited and with Windows' own work area, as Qt tells, but with
 * two habits a popup must make up for. It activates a clicked tool tip window, and it cannot
 * show an empty window.
 */
class WindowsPopupPlatform : public PopupPlatform
{
    Q_OBJECT

public:
    explicit WindowsPopupPlatform(QObject* parent);
    ~WindowsPopupPlatform() override;

    /** A window that never takes the focus from the host's window, even when clicked. */
    void PrepareWindow(QWidget* window) override;
    /**
     * One row or column: a window shown with no height is created at Qt's default size, and
     * one made empty later stays as it was.
     */
    int SmallestExtent() const override;
};

} // namespace Tarkel::Nuvalet

#endif // NUVALET_WINDOWSPOPUPPLATFORM_H
