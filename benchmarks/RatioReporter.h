// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_RATIOREPORTER_H
#define NUVALET_RATIOREPORTER_H

#include "Ratios.h"

#include <benchmark/benchmark.h>

namespace Tarkel::Nuvalet::Benchmarks {

/**
 * The console output, followed by the figures side by side (PrintRatios()): each
 * X_Library benchmark against its X_Floor twin, and the Scale series per operation. Of a
 * repeated benchmark, the medians.
 */
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter();

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    RunFigures figures;
};

} // namespace Tarkel::Nuvalet::Benchmarks

#endif // NUVALET_RATIOREPORTER_H
