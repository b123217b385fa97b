// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_X11POPUPPLATFORM_H
#define NUVALET_X11POPUPPLATFORM_H

#include "PopupPlatform.h"

namespace Tarkel::Nuvalet {

/** Qt's xcb platform: what the X server knows and Qt does not say. */
class X11PopupPlatform : public PopupPlatform
{
    Q_OBJECT

public:
    explicit X11PopupPlatform(QObject* parent);
    ~X11PopupPlatform() override;

    /** Whether a compositing manager runs on the X screen of Qt's primary screen. */
    bool BlendsTranslucentWindows() const override;
};

} // namespace Tarkel::Nuvalet

#endif // NUVALET_X11POPUPPLATFORM_H
