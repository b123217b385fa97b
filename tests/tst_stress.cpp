// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "HostSimulation.h"

#include <QRandomGenerator>
#include <QTest>

// Long runs: NUVALET_STRESS_OPS=200000 tst_stress (a new seed each run), or
// NUVALET_STRESS_SEED=<seed> to repeat one; a failure prints both.
class StressTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void randomHostOperations();
};

void StressTest::randomHostOperations()
{
    bool ok = false;
    quint32 seed = qEnvironmentVariable("NUVALET_STRESS_SEED").toUInt(&ok);
    if (!ok)
        seed = QRandomGenerator::system()->generate();
    int operations = qEnvironmentVariableIntValue("NUVALET_STRESS_OPS", &ok);
    if (!ok || operations <= 0)
        operations = 10000;
    qInfo("seed %u, %d operations", seed, operations);

    HostSimulation simulation(seed);
    for (int i = 0; i < operations; ++i) {
        if (!simulation.RunOperation())
            QFAIL(qPrintable(simulation.Failure()));
    }
    QVERIFY2(simulation.TearDown(), qPrintable(simulation.Failure()));
    qInfo("%s", qPrintable(simulation.Statistics()));
}

QTEST_MAIN(StressTest)
#include "tst_stress.moc"
