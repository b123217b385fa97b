// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "RatioReporter.h"

namespace Tarkel::Nuvalet::Benchmarks {

namespace {

// Google Benchmark 1.8 replaced the flag error_occurred by the reason skipped.
template <typename BenchmarkRun>
auto Measured(const BenchmarkRun& run) -> decltype(!run.error_occurred)
{
    return !run.error_occurred;
}

// Whichever overload names a field that Run lacks drops out of overload resolution, which works
// only because both are templates with the field in their return type.
template <typename BenchmarkRun>
auto Measured(const BenchmarkRun& run) -> decltype(!run.skipped)
{
    return !run.skipped;
}

std::string KeyOf(const benchmark::BenchmarkReporter::Run& run)
{
    // Gives "Scale_Library/10" with an argument and "Memory_Live_Floor" without. Other parts of
    // the full name, such as the repetitions, stay out, so the keys have the form that
    // PrintRatios() looks up.
    const std::string& args = run.run_name.args;
    return args.empty() ? run.run_name.function_name : run.run_name.function_name + "/" + args;
}

Figures FiguresOf(const benchmark::BenchmarkReporter::Run& run)
{
    Figures figures;
    // The memory figures are counters; a manual time is the figure, the loop's CPU is not.
    const bool timed = run.run_name.function_name.compare(0, 7, "Memory_") != 0;
    const bool manual = run.run_name.time_type.find("manual") != std::string::npos;
    // The adjusted times are in the run's own time unit, so a library benchmark and its floor must
    // be registered with the same unit to be comparable.
    if (timed)
        figures.emplace_back("wall", run.GetAdjustedRealTime());
    if (timed && !manual)
        figures.emplace_back("cpu", run.GetAdjustedCPUTime());
    for (const auto& [name, counter] : run.counters)
        figures.emplace_back(name, counter.value);
    return figures;
}

} // namespace

RatioReporter::RatioReporter()
    : benchmark::ConsoleReporter(OO_None)
{ }

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        if (!Measured(run))
            continue;
        // Single repetitions, means and deviations of a repeated benchmark are passed over; a
        // benchmark run once has no median, so its only run counts.
        if ((run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            || (run.run_type == Run::RT_Iteration && run.repetitions <= 1))
            figures[KeyOf(run)] = FiguresOf(run);
    }
    benchmark::ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::Finalize()
{
    // Printed only now, because a comparison needs the figures of both twins, which arrive in
    // separate reports.
    PrintRatios(GetOutputStream(), figures, { "cpu_us_per_op", "wall_us_per_op" });
    benchmark::ConsoleReporter::Finalize();
}

} // namespace Tarkel::Nuvalet::Benchmarks
