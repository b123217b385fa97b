// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_POPUPCONSTANTS_H
#define NUVALET_POPUPCONSTANTS_H

/** What every popup does, whoever built it: the figures tests and benchmarks expect. */
namespace PopupConstants {

/** A slide in or out takes this long, in milliseconds. */
constexpr int SlideDuration = 1000;

/** The auto-hide timeout of a popup that was given none, in milliseconds. */
constexpr int DefaultTimeout = 10000;

/** The gap between a shown popup and the sides of the available area it stands by, in pixels. */
constexpr int Margin = 10;

} // namespace PopupConstants

#endif // NUVALET_POPUPCONSTANTS_H
