// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "GeometryStepCounter.h"

#include <QEvent>

namespace Tarkel::Nuvalet::Benchmarks {

// Installs itself as an event filter on the window and adds one step for each resize event it sees
// there, passing events on; the window must outlive the counter, whose destructor still calls it.
GeometryStepCounter::GeometryStepCounter(QObject* window)
    : window(window)
{
    window->installEventFilter(this);
}

GeometryStepCounter::~GeometryStepCounter()
{
    window->removeEventFilter(this);
}

bool GeometryStepCounter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window && event->type() == QEvent::Resize)
        ++steps;
    return QObject::eventFilter(watched, event);
}

} // namespace Tarkel::Nuvalet::Benchmarks
