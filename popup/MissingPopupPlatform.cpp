// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "MissingPopupPlatform.h"

#include <QGuiApplication>
#include <QLoggingCategory>

namespace Tarkel::Nuvalet {

namespace {

// The QtWarningMsg threshold keeps info messages silent until a logging rule enables them.
Q_LOGGING_CATEGORY(lcPlatform, "nuvalet.platform", QtWarningMsg)

} // namespace

MissingPopupPlatform::MissingPopupPlatform(QObject* parent)
    : PopupPlatform(parent)
{
    // qCInfo evaluates its arguments, the platform name included, only while the category is
    // enabled.
    qCInfo(lcPlatform,
        "Built without the back end for the \"%s\" platform: popups are opaque, and placed in "
        "the work area Qt reports",
        qPrintable(QGuiApplication::platformName()));
}

MissingPopupPlatform::~MissingPopupPlatform() = default;

bool MissingPopupPlatform::BlendsTranslucentWindows() const
{
    // A wrong true would leave transparent pixels black on X11 without a compositing manager.
    return false;
}

} // namespace Tarkel::Nuvalet
