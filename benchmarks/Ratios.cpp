// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "Ratios.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

namespace Tarkel::Nuvalet::Benchmarks {

namespace {

// Prints benchmark figures as ratios, finding what belongs together by the run names alone: a tag
// marks the library and floor twins, and a prefix marks the members of a series. PrintRatios()
// writes the pairs, the hostile texts and the scale series in that order, and a run whose
// counterpart is absent is left out. PrintInstructionRatios() first turns callgrind totals into
// runs with a single figure, then hands them to the same printers. Renaming a benchmark can
// therefore drop it from the output without an error.
const std::string LibraryTag = "_Library";
const std::string FloorTag = "_Floor";

std::string Format(const char* format, double value)
{
    char buffer[64];
    // Longer output is cut to 63 characters and still terminated.
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string Ratio(double value, double base)
{
    // A zero or negative base gives "-" instead of a division; 3 against 2 gives "1.500x".
    return base > 0 ? Format("%.3fx", value / base) : std::string("-");
}

const double* Find(const Figures& figures, const std::string& name)
{
    // A linear search, because the figures are kept in printing order. The pointer returned refers
    // into the vector, so it holds only while that is unchanged, and it is null when the name is
    // absent.
    const auto found = std::find_if(figures.cbegin(), figures.cend(),
        [&name](const auto& figure) { return figure.first == name; });
    return found != figures.cend() ? &found->second : nullptr;
}

void PrintPairs(std::ostream& out, const RunFigures& runs)
{
    out << "\nLibrary against the floor (ratio = library / floor)\n";
    for (const auto& [name, library] : runs) {
        const std::size_t tag = name.find(LibraryTag);
        if (tag == std::string::npos)
            continue;
        std::string floorName = name;
        // Only the tag is swapped and whatever follows it stays: "Scale_Library/10" looks for
        // "Scale_Floor/10" and is shown as "Scale/10".
        floorName.replace(tag, LibraryTag.size(), FloorTag);
        const auto floor = runs.find(floorName);
        if (floor == runs.end())
            continue;
        std::string shown = name;
        shown.erase(tag, LibraryTag.size());
        out << "  " << shown << ":";
        const char* separator = " ";
        for (const auto& [figure, value] : library) {
            // A figure the floor lacks is passed over without touching the separator, so the row
            // has no stray comma.
            const double* other = Find(floor->second, figure);
            if (!other)
                continue;
            // A difference of bytes reads better as two numbers than as a ratio.
            const std::string compared = figure.find("bytes") != std::string::npos
                ? Format("%.6g", value) + " vs " + Format("%.6g", *other)
                : Ratio(value, *other);
            out << separator << figure << ' ' << compared;
            separator = ", ";
        }
        out << '\n';
    }
}

void PrintScale(
    std::ostream& out, const RunFigures& runs, const std::vector<std::string>& perOperation)
{
    for (const std::string series : { "Scale_Library/", "Scale_Floor/" }) {
        // The run with one presenter is the base of the whole series; without it there is nothing
        // to divide by and the series is skipped.
        const auto single = runs.find(series + "1");
        if (single == runs.end())
            continue;
        out << "\n"
            << series.substr(0, series.size() - 1) << ": per operation against one presenter\n";
        // The map sorts names as text, so 1, 10 and 50 come out in order, but 100 would be listed
        // before 50. The base is listed too, at 1.000x wherever its figure is positive.
        for (const auto& [name, figures] : runs) {
            if (name.compare(0, series.size(), series) != 0)
                continue;
            out << "  " << name.substr(series.size()) << " at once:";
            for (const std::string& figure : perOperation) {
                const double* value = Find(figures, figure);
                const double* base = Find(single->second, figure);
                if (value && base)
                    out << "  " << figure << " " << Ratio(*value, *base);
            }
            out << '\n';
        }
    }
}

// The worst texts from anywhere against a plain Show.
void PrintHostile(std::ostream& out, const RunFigures& runs)
{
    const std::string series = "ShowHostile/";
    const auto plain = runs.find("Show_Library");
    // Without the plain run the section is dropped, heading included.
    if (plain == runs.end())
        return;
    out << "\nShow of hostile texts against a plain Show (ratio = hostile / plain)\n";
    for (const auto& [name, figures] : runs) {
        if (name.compare(0, series.size(), series) != 0)
            continue;
        out << "  " << name.substr(series.size()) << ":";
        const char* separator = " ";
        for (const auto& [figure, value] : figures) {
            if (const double* base = Find(plain->second, figure)) {
                out << separator << figure << ' ' << Ratio(value, *base);
                separator = ", ";
            }
        }
        out << '\n';
    }
}

} // namespace

void PrintRatios(
    std::ostream& out, const RunFigures& runs, const std::vector<std::string>& perOperation)
{
    PrintPairs(out, runs);
    PrintHostile(out, runs);
    PrintScale(out, runs, perOperation);
}

int PrintInstructionRatios(std::istream& in, std::ostream& out)
{
    const std::string instructions = "instructions";
    RunFigures runs;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        std::string per;
        double total = 0;
        fields >> name >> per >> total;
        char* end = nullptr;
        // "Show_Library per=120.000000 3600000" gives 120 and so 30000 instructions per unit. The
        // end pointer stays null unless the prefix matches, which lets the check below reject a
        // line without it. A divisor of zero passes that check but is not stored, so no division
        // by zero takes place.
        const double divisor
            = per.compare(0, 4, "per=") == 0 ? std::strtod(per.c_str() + 4, &end) : 0;
        // One malformed line, even an empty one, ends the run with exit code 1 before anything is
        // written to the output stream.
        if (!fields || !end || *end != '\0') {
            std::fprintf(stderr, "not the count of a dump: %s\n", line.c_str());
            return 1;
        }
        // The last dump of a name is the one with the most iterations.
        if (divisor > 0)
            runs[name] = { { instructions, total / divisor } };
    }
    out << "Instructions per unit (iteration; step for Slide; operation for Scale)\n";
    // front() needs no check, since each run stored above holds exactly one figure.
    for (const auto& [name, figures] : runs) {
        char row[128];
        std::snprintf(row, sizeof row, "  %-24s %14.0f\n", name.c_str(), figures.front().second);
        out << row;
    }
    // The same figure name serves as the per-operation list, so the scale series are compared by
    // instructions as well.
    PrintRatios(out, runs, { instructions });
    return 0;
}

} // namespace Tarkel::Nuvalet::Benchmarks
