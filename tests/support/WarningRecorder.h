// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_WARNINGRECORDER_H
#define NUVALET_WARNINGRECORDER_H

#include <QStringList>

/**
 * Collects every warning and critical message Qt prints while it exists, apart from a
 * platform's notes on what it cannot do (offscreen; windows under wine), which are not the
 * library's. Messages still reach the previous handler. One recorder at a time.
 */
class WarningRecorder
{
public:
    WarningRecorder();
    ~WarningRecorder();
    WarningRecorder(const WarningRecorder&) = delete;
    WarningRecorder& operator=(const WarningRecorder&) = delete;

    /** The warnings recorded since construction or the last Clear(). */
    const QStringList& Warnings() const { return warnings; }
    void Clear() { warnings.clear(); }

private:
    QStringList warnings;
};

#endif // NUVALET_WARNINGRECORDER_H
