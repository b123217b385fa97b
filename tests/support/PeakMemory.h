// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_PEAKMEMORY_H
#define NUVALET_PEAKMEMORY_H

#include <QtGlobal>

/**
 * The most memory this process has held at once so far, in bytes: a test that compares it
 * before and after a call sees what the call took even if it gave it back. 0 if unknown.
 */
qint64 PeakMemory();

#endif // NUVALET_PEAKMEMORY_H
