// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "RatioReporter.h"

#include <cstdio>
#include <ostream>

namespace Tarkel::Nuvalet::Benchmarks {

namespace {

const std::string LibraryTag = "_Library";
const std::string FloorTag = "_Floor";

std::string KeyOf(const benchmark::BenchmarkReporter::Run& run)
{
    const std::string& args = run.run_name.args;
    return args.empty() ? run.run_name.function_name : run.run_name.function_name + "/" + args;
}

std::string Format(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string Ratio(double library, double floor)
{
    return floor > 0 ? Format("%.3fx", library / floor) : std::string("-");
}

} // namespace

RatioReporter::RatioReporter()
    : benchmark::ConsoleReporter(OO_None)
{ }

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        if (run.error_occurred)
            continue;
        const std::string key = KeyOf(run);
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            results[key] = run;
        else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
            results[key] = run;
    }
    benchmark::ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::Finalize()
{
    std::ostream& out = GetOutputStream();
    PrintPairs(out);
    PrintScale(out);
    benchmark::ConsoleReporter::Finalize();
}

void RatioReporter::PrintPairs(std::ostream& out) const
{
    out << "\nLibrary against the floor (ratio = library / floor; medians when repeated)\n";
    for (const auto& [key, library] : results) {
        const std::size_t tag = key.find(LibraryTag);
        if (tag == std::string::npos)
            continue;
        std::string floorKey = key;
        floorKey.replace(tag, LibraryTag.size(), FloorTag);
        const auto found = results.find(floorKey);
        if (found == results.end())
            continue;
        const Run& floor = found->second;
        std::string name = key;
        name.erase(tag, LibraryTag.size());
        out << "  " << name << ":";
        const char* separator = " ";
        const auto print = [&](const std::string& figure, const std::string& value) {
            out << separator << figure << ' ' << value;
            separator = ", ";
        };
        // The memory figures are counters; a manual time is the figure, the loop's CPU is not.
        const bool timed = key.compare(0, 7, "Memory_") != 0;
        const bool manual = library.run_name.time_type.find("manual") != std::string::npos;
        if (timed)
            print("wall", Ratio(library.GetAdjustedRealTime(), floor.GetAdjustedRealTime()));
        if (timed && !manual)
            print("cpu", Ratio(library.GetAdjustedCPUTime(), floor.GetAdjustedCPUTime()));
        for (const auto& [counter, value] : library.counters) {
            const auto other = floor.counters.find(counter);
            if (other == floor.counters.end())
                continue;
            // A difference of bytes reads better as two numbers than as a ratio.
            if (counter.find("bytes") != std::string::npos)
                print(counter, Format("%.6g", value) + " vs " + Format("%.6g", other->second));
            else
                print(counter, Ratio(value, other->second));
        }
        out << '\n';
    }
}

void RatioReporter::PrintScale(std::ostream& out) const
{
    for (const std::string prefix : { "Scale_Library/", "Scale_Floor/" }) {
        const auto single = results.find(prefix + "1");
        if (single == results.end())
            continue;
        out << "\n"
            << prefix.substr(0, prefix.size() - 1)
            << ": time per operation against one presenter\n";
        for (const auto& [key, run] : results) {
            if (key.compare(0, prefix.size(), prefix) != 0)
                continue;
            out << "  " << key.substr(prefix.size()) << " at once:";
            for (const char* counter : { "cpu_us_per_op", "wall_us_per_op" }) {
                const auto value = run.counters.find(counter);
                const auto base = single->second.counters.find(counter);
                if (value != run.counters.end() && base != single->second.counters.end())
                    out << "  " << counter << " " << Ratio(value->second, base->second);
            }
            out << '\n';
        }
    }
}

} // namespace Tarkel::Nuvalet::Benchmarks
