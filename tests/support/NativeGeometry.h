// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_NATIVEGEOMETRY_H
#define NUVALET_NATIVEGEOMETRY_H

#include <QRect>

class QWidget;

namespace NativeGeometry {

/**
 * Where the window system has a top-level widget's window now, asked of it rather than of
 * Qt: the X server (once Qt's requests so far have reached it) or Win32; elsewhere Qt's own
 * geometry. An X window is never less than a pixel high or wide, whatever Qt asked.
 */
QRect Of(QWidget* window);

} // namespace NativeGeometry

#endif // NUVALET_NATIVEGEOMETRY_H
