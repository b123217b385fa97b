// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_SIMULATIONREPORT_H
#define NUVALET_SIMULATIONREPORT_H

#include <QString>

#include <deque>

/**
 * What a run of the host simulation tells: the first divergence from the model, with the
 * seed and the operations that led there, and counts of what the run went through.
 */
class SimulationReport
{
public:
    /** How often the run went through the cases worth reaching. */
    struct Counts
    {
        int countdownsFired = 0;
        int slideOutsEnded = 0;
        int reports = 0;
        int slideEndsObserved = 0;
        int actions = 0;
        int reactions = 0;
        int withdrawn = 0;
        int waitedMs = 0;
        int stacked = 0;
        int overOthers = 0;
        int deletedByCallback = 0;
        int shownAgainByCallback = 0;
        int contentsGone = 0;
        int resized = 0;
        int movedByResize = 0;
    };

    explicit SimulationReport(quint32 seed);

    /** Counts the next operation, the one a failure names. */
    void BeginOperation() { ++operation; }
    /** Keeps @p what among the last operations, which a failure lists. */
    void Record(const QString& what);

    void Expect(bool condition, const char* what);
    /** Like Expect(), but the message is built only on failure. */
    template <typename Describe>
    void Expect(bool condition, const Describe& describe)
    {
        if (!condition)
            Fail(describe());
    }
    /** Keeps the first failure only: later ones follow from it. */
    void Fail(const QString& what);
    bool Failed() const { return !failure.isEmpty(); }

    /** What diverged, with the seed and the operations that led there. */
    QString Failure() const { return failure; }
    QString Statistics() const;

    Counts counts;

private:
    const quint32 seed;
    int operation = 0;
    std::deque<QString> recent;
    QString failure;
};

#endif // NUVALET_SIMULATIONREPORT_H
