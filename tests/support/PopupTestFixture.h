// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_POPUPTESTFIXTURE_H
#define NUVALET_POPUPTESTFIXTURE_H

#include "TestAnimationDriver.h"
#include "WarningRecorder.h"

/**
 * What a test of popups runs under: every animation on the test driver, every warning
 * recorded. Made in initTestCase(); Init() starts each test function and VerifyNothingLeft()
 * ends it, after the test's own cleanup.
 */
struct PopupTestFixture
{
    explicit PopupTestFixture(
        TestAnimationDriver::Events events = TestAnimationDriver::Events::Processed);

    /** Moves the pointer away and forgets earlier warnings. */
    void Init();

    /** Moves the pointer to a corner no popup takes: a popup under it pauses its countdown. */
    static void MovePointerAway();

    /** Fails the test function if a popup window is left or a warning was printed. */
    void VerifyNothingLeft() const;

    WarningRecorder recorder; // first in, last out: it also sees what the driver prints
    TestAnimationDriver driver;
};

#endif // NUVALET_POPUPTESTFIXTURE_H
