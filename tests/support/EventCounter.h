// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_EVENTCOUNTER_H
#define NUVALET_EVENTCOUNTER_H

#include <QEvent>
#include <QObject>

/** Counts the events of one type that an object receives, without taking any of them. */
class EventCounter : public QObject
{
public:
    EventCounter(QObject* watched, QEvent::Type type);

    int Count() const { return count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QEvent::Type type;
    int count = 0;
};

#endif // NUVALET_EVENTCOUNTER_H
