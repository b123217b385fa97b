// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_RATIOREPORTER_H
#define NUVALET_RATIOREPORTER_H

#include <benchmark/benchmark.h>
#include <map>
#include <string>

namespace Tarkel::Nuvalet::Benchmarks {

/**
 * The console output, followed by the figures side by side: each X_Library benchmark
 * against its X_Floor twin (medians when repeated), and the Scale series per operation.
 */
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter();

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    void PrintPairs(std::ostream& out) const;
    void PrintScale(std::ostream& out) const;

    std::map<std::string, Run> results;
};

} // namespace Tarkel::Nuvalet::Benchmarks

#endif // NUVALET_RATIOREPORTER_H
