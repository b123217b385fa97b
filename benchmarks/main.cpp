// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
// Runs every benchmark of the library against the same Qt work done by hand.
// Meant for an X server (Xvfb): see scripts/run-benchmarks.sh and BENCHMARKS.md.

#include "RatioReporter.h"
#include "Ratios.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <iostream>

#ifndef NUVALET_BUILD_TYPE
#define NUVALET_BUILD_TYPE "unknown"
#endif
#ifndef NUVALET_COMPILER
#define NUVALET_COMPILER "unknown"
#endif

int main(int argc, char** argv)
{
    // scripts/run-benchmarks.sh --callgrind feeds the counts of the dumps back in.
    if (argc == 2 && std::strcmp(argv[1], "--instruction-ratios") == 0)
        return Tarkel::Nuvalet::Benchmarks::PrintInstructionRatios(std::cin, std::cout);

    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        std::fprintf(stderr,
            "nuvalet_benchmarks: the figures mean something under an X server only "
            "(QT_QPA_PLATFORM=xcb), not on '%s'\n",
            qPrintable(QGuiApplication::platformName()));

    benchmark::AddCustomContext("qt", qVersion());
    benchmark::AddCustomContext("qt_platform", QGuiApplication::platformName().toStdString());
    benchmark::AddCustomContext("compiler", NUVALET_COMPILER);
    benchmark::AddCustomContext("build_type", NUVALET_BUILD_TYPE);

    // Waits for events sleep; this wakes them now and then to check their deadlines.
    QTimer watchdog;
    watchdog.start(100);

    Tarkel::Nuvalet::Benchmarks::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
