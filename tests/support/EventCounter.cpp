// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "EventCounter.h"

// Counts by filtering: QObject::eventFilter() returns false, so the watched object still gets each
// event, counted or not.
EventCounter::EventCounter(QObject* watched, QEvent::Type type)
    : type(type)
{
    watched->installEventFilter(this);
}

bool EventCounter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == type)
        ++count;
    return QObject::eventFilter(watched, event);
}
