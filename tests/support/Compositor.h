// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_COMPOSITOR_H
#define NUVALET_COMPOSITOR_H

#include <sys/types.h>

/**
 * xcompmgr on the X server of the tests, for as long as the object lives: a compositing
 * manager, which announces itself by owning the selection _NET_WM_CM_S<screen>.
 */
class Compositor
{
public:
    /** Starts xcompmgr and waits until it owns the selection; see running. */
    Compositor();
    /** Stops it and waits until the selection has no owner. */
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    /** Whether a compositing manager, this one or another, runs on the display now. */
    static bool Runs();

    /** Whether xcompmgr took the selection. */
    bool running = false;

private:
    pid_t pid = -1;
};

#endif // NUVALET_COMPOSITOR_H
