// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "SimulationReport.h"

#include <QStringList>

namespace {

// Logs a random run and turns its first divergence into a text to replay it from. Record() feeds a
// bounded queue, Expect() hands a broken condition to Fail(), and Fail() freezes seed, operation
// number and queue into one string. Statistics() only formats the public counts, which are filled
// from outside.
constexpr size_t RecentOperations = 40;

} // namespace

SimulationReport::SimulationReport(quint32 seed)
    : seed(seed)
{ }

void SimulationReport::Record(const QString& what)
{
    // The text goes in last, so a percent sign in it is not taken for a marker.
    recent.push_back(QStringLiteral("#%1 %2").arg(operation).arg(what));
    // One pop is enough, as each call adds one entry: the 41st pushes out the first.
    if (recent.size() > RecentOperations)
        recent.pop_front();
}

void SimulationReport::Expect(bool condition, const char* what)
{
    if (!condition)
        Fail(QString::fromUtf8(what));
}

void SimulationReport::Fail(const QString& what)
{
    if (!failure.isEmpty())
        return;
    QStringList lines;
    lines << QStringLiteral("seed %1, operation #%2: %3").arg(seed).arg(operation).arg(what);
    // A failure in operation #57 prints NUVALET_STRESS_OPS=57.
    lines << QStringLiteral("repeat with NUVALET_STRESS_SEED=%1 NUVALET_STRESS_OPS=%2")
                 .arg(seed)
                 .arg(operation);
    lines << QStringLiteral("last operations:");
    for (const QString& line : recent)
        lines << QStringLiteral("  ") + line;
    failure = lines.join(QLatin1Char('\n'));
}

QString SimulationReport::Statistics() const
{
    // Each arg() fills the lowest marker left, so the calls must keep the order %1 to %16.
    return QStringLiteral("%1 operations: %2 actions (%3 calling back), %4 countdowns fired, "
                          "%5 slide-outs ended, %6 close reports, %7 popups withdrawn from "
                          "inside an action, %8 slide ends checked on screen, %9 ms waited; "
                          "%10 popups stacked, %11 over others for want of room; %12 deleted "
                          "and %13 shown again by their callbacks, %14 contents gone; %15 "
                          "contents resized, %16 popups moved to make room")
        .arg(operation)
        .arg(counts.actions)
        .arg(counts.reactions)
        .arg(counts.countdownsFired)
        .arg(counts.slideOutsEnded)
        .arg(counts.reports)
        .arg(counts.withdrawn)
        .arg(counts.slideEndsObserved)
        .arg(counts.waitedMs)
        .arg(counts.stacked)
        .arg(counts.overOthers)
        .arg(counts.deletedByCallback)
        .arg(counts.shownAgainByCallback)
        .arg(counts.contentsGone)
        .arg(counts.resized)
        .arg(counts.movedByResize);
}
