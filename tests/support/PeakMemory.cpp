// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "PeakMemory.h"

#ifdef Q_OS_WIN
#include <windows.h>
// After windows.h, which declares what it uses.
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

qint64 PeakMemory()
{
#ifdef Q_OS_WIN
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)
        ? qint64(counters.PeakWorkingSetSize)
        : 0;
#else
    struct rusage usage = {};
    // Linux counts the peak resident set in KiB.
    return getrusage(RUSAGE_SELF, &usage) == 0 ? qint64(usage.ru_maxrss) * 1024 : 0;
#endif
}
