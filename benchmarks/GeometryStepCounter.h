// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_GEOMETRYSTEPCOUNTER_H
#define NUVALET_GEOMETRYSTEPCOUNTER_H

#include <QObject>

namespace Tarkel::Nuvalet::Benchmarks {

/** Counts the resizes a window goes through while it is watched. */
class GeometryStepCounter : public QObject
{
public:
    explicit GeometryStepCounter(QObject* window);
    ~GeometryStepCounter() override;

    int Steps() const { return steps; }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    QObject* const window;
    int steps = 0;
};

} // namespace Tarkel::Nuvalet::Benchmarks

#endif // NUVALET_GEOMETRYSTEPCOUNTER_H
