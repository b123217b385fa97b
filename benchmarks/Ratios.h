// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_RATIOS_H
#define NUVALET_RATIOS_H

#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Tarkel::Nuvalet::Benchmarks {

/** A run's figures, in the order they are printed: ("wall", seconds), ("steps_in", 63), ... */
using Figures = std::vector<std::pair<std::string, double>>;

/** Every run's figures by its name: "Show_Library", "Scale_Floor/10". */
using RunFigures = std::map<std::string, Figures>;

/**
 * Prints the runs side by side: each X_Library run against its X_Floor twin, figure by
 * figure (ratio = library / floor; a figure of bytes as both numbers), then each run of a
 * Scale series against the series' run with one presenter, for the figures named in
 * @p perOperation.
 */
void PrintRatios(
    std::ostream& out, const RunFigures& runs, const std::vector<std::string>& perOperation);

/**
 * For the callgrind dumps of a run: reads lines "<name> per=<divisor> <instructions>", one
 * a dump in the order they were written, and prints the instructions per unit of the last
 * dump of each name, then their ratios as PrintRatios() does. Returns a process exit code.
 */
int PrintInstructionRatios(std::istream& in, std::ostream& out);

} // namespace Tarkel::Nuvalet::Benchmarks

#endif // NUVALET_RATIOS_H
