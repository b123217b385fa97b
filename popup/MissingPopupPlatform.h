// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_MISSINGPOPUPPLATFORM_H
#define NUVALET_MISSINGPOPUPPLATFORM_H

#include "PopupPlatform.h"

namespace Tarkel::Nuvalet {

/**
 * A platform whose own back end this build of the library left out, such as xcb in a build
 * without the X11 back end: what Qt alone tells, with opaque popups, which are readable whether
 * or not the window system blends. Says so once, when made, in the logging category
 * "nuvalet.platform" (info, off by default).
 */
class MissingPopupPlatform : public PopupPlatform
{
    Q_OBJECT

public:
    explicit MissingPopupPlatform(QObject* parent);
    ~MissingPopupPlatform() override;

    /** Never: nothing here can ask whether the window system blends. */
    bool BlendsTranslucentWindows() const override;
};

} // namespace Tarkel::Nuvalet

#endif // NUVALET_MISSINGPOPUPPLATFORM_H
