// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "PopupTestFixture.h"

#include "PopupLookup.h"

#include <QCoreApplication>
#include <QCursor>
#include <QTest>

// Brackets test functions between a reset of the pointer and the warnings and a final check for
// leftovers, with one animation driver installed throughout.
PopupTestFixture::PopupTestFixture(TestAnimationDriver::Events events)
    : driver(events)
{ }

void PopupTestFixture::Init()
{
    MovePointerAway();
    // Cleared last, so that warnings printed while the pointer's events were processed are dropped
    // too.
    recorder.Clear();
}

void PopupTestFixture::MovePointerAway()
{
    QCursor::setPos(0, 0);
    QCoreApplication::processEvents();
}

void PopupTestFixture::VerifyNothingLeft() const
{
    QVERIFY(PopupLookup::Windows().isEmpty());
    QVERIFY2(
        recorder.Warnings().isEmpty(), qPrintable(recorder.Warnings().join(QLatin1Char('\n'))));
}
