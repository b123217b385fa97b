// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include <QProcess>
#include <QTest>

// Starts a helper process once for each data row and judges how it ends. The row's mode is the
// process's only argument; the test waits up to a minute for it, then checks its exit status, its
// exit code and its standard error, in that order.
class ExitOrderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostExitsCleanly_data();
    void hostExitsCleanly();
};

void ExitOrderTest::hostExitsCleanly_data()
{
    QTest::addColumn<QString>("mode");

    QTest::newRow("presenter in a global") << QStringLiteral("presenter");
    QTest::newRow("popup in a static") << QStringLiteral("popup");
    QTest::newRow("presenter dropped inside an action") << QStringLiteral("dropped-in-action");
}

void ExitOrderTest::hostExitsCleanly()
{
    QFETCH(QString, mode);

    QProcess child;
    // The platform and the sanitizers' options come with the environment of this test.
    child.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    child.start(QString::fromLocal8Bit(NUVALET_EXITORDER_CHILD), { mode });
    QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));

    // Read before the checks, so that a failure message can carry what the child printed.
    const QByteArray errors = child.readAllStandardError();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit, errors.constData());
    QVERIFY2(child.exitCode() == 0,
        QByteArray("exit code " + QByteArray::number(child.exitCode()) + '\n' + errors)
            .constData());
    // The undefined behaviour sanitizer reports and carries on by default, so exit code 0 does not
    // rule out a report.
    for (const char* report : { "ERROR: AddressSanitizer", "runtime error", "LeakSanitizer" })
        QVERIFY2(!errors.contains(report), errors.constData());
}

QTEST_GUILESS_MAIN(ExitOrderTest)

#include "tst_exitorder.moc"
