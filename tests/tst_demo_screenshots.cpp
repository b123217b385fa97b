// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "PopupConstants.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the demo's scripted mode on the test display, at scale factors 1 and 2, and checks
// that every picture it writes shows the popups where the taskbar puts them.
class tst_DemoScreenshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void corners_data();
    void corners();
    void sideBySide_data();
    void sideBySide();
    void stacked_data();
    void stacked();

private:
    QImage Load(int scale, const QString& name);

    // The pictures at scale factors 1 and 2.
    QTemporaryDir dirs[2];
};

void tst_DemoScreenshots::initTestCase()
{
    for (int scale : { 1, 2 }) {
        const QTemporaryDir& dir = dirs[scale - 1];
        QVERIFY(dir.isValid());
        QProcess demo;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        demo.setProcessEnvironment(environment);
        demo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        demo.start(QStringLiteral(NUVALET_DEMO_EXECUTABLE),
            { QStringLiteral("--screenshots"), dir.path() });
        QVERIFY2(demo.waitForFinished(120000), qPrintable(demo.errorString()));
        const QString output = QString::fromLocal8Bit(demo.readAllStandardOutput());
        QCOMPARE(demo.exitStatus(), QProcess::NormalExit);
        QVERIFY2(demo.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains(dir.path()), qPrintable(output));
    }
}

QImage tst_DemoScreenshots::Load(int scale, const QString& name)
{
    QImage image(dirs[scale - 1].filePath(name));
    return image.convertToFormat(QImage::Format_RGB32);
}

// The bounding box of the pixels in which two pictures differ.
static QRect Difference(const QImage& a, const QImage& b)
{
    int left = a.width(), top = a.height(), right = -1, bottom = -1;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y))
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

void tst_DemoScreenshots::corners_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("edge");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("bottom");
    for (int scale : { 1, 2 }) {
        const char* suffix = scale == 1 ? "" : ", scale 2";
        QTest::addRow("bottom%s", suffix) << scale << QStringLiteral("bottom") << true << true;
        QTest::addRow("top%s", suffix) << scale << QStringLiteral("top") << true << false;
        QTest::addRow("left%s", suffix) << scale << QStringLiteral("left") << false << true;
        QTest::addRow("right%s", suffix) << scale << QStringLiteral("right") << true << true;
    }
}

// The backdrop is the same in both pictures of an edge, so they differ exactly where
// the two popups are: in the corner next to the taskbar, 10 px from its edges. At scale 2
// the pictures have twice the pixels, and the same holds in logical pixels.
void tst_DemoScreenshots::corners()
{
    QFETCH(int, scale);
    QFETCH(QString, edge);
    QFETCH(bool, right);
    QFETCH(bool, bottom);

    const QImage standard = Load(scale, QStringLiteral("standard-%1.png").arg(edge));
    const QImage flexible = Load(scale, QStringLiteral("flexible-%1.png").arg(edge));
    QCOMPARE(standard.size(), QSize(700, 400) * scale);
    QCOMPARE(flexible.size(), QSize(700, 400) * scale);

    const QRect difference = Difference(standard, flexible);
    QVERIFY2(!difference.isEmpty(), "both pictures are the same: no popup was drawn");
    const QRect popups(difference.topLeft() / scale, difference.size() / scale);
    // Large enough to hold both popups, small enough to be nothing else.
    QVERIFY2(popups.width() >= 300 && popups.width() <= 400, qPrintable(edge));
    QVERIFY2(popups.height() >= 100 && popups.height() <= 160, qPrintable(edge));

    const int taskbar = 48;
    const QRect crop(0, 0, 700, 400);
    const QRect area = crop.adjusted(edge == QLatin1String("left") ? taskbar : 0,
        edge == QLatin1String("top") ? taskbar : 0, edge == QLatin1String("right") ? -taskbar : 0,
        edge == QLatin1String("bottom") ? -taskbar : 0);
    const int slack = 3; // rounded corners and antialiased edges
    using PopupConstants::Margin;
    if (right)
        QVERIFY2(qAbs(popups.right() - (area.right() - Margin)) <= slack, qPrintable(edge));
    else
        QVERIFY2(qAbs(popups.left() - (area.left() + Margin)) <= slack, qPrintable(edge));
    if (bottom)
        QVERIFY2(qAbs(popups.bottom() - (area.bottom() - Margin)) <= slack, qPrintable(edge));
    else
        QVERIFY2(qAbs(popups.top() - (area.top() + Margin)) <= slack, qPrintable(edge));
}

static void AddScaleRows()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("scale 1") << 1;
    QTest::newRow("scale 2") << 2;
}

void tst_DemoScreenshots::sideBySide_data()
{
    AddScaleRows();
}

void tst_DemoScreenshots::sideBySide()
{
    QFETCH(int, scale);
    const QImage both = Load(scale, QStringLiteral("popups.png"));
    QVERIFY(!both.isNull());
    const int half = (both.width() - 12 * scale) / 2;
    QVERIFY(half > 0);
    const QImage left = both.copy(0, 0, half, both.height());
    const QImage right = both.copy(both.width() - half, 0, half, both.height());
    QVERIFY(!Difference(left, right).isEmpty());
}

void tst_DemoScreenshots::stacked_data()
{
    AddScaleRows();
}

// The picture is the bottom-right corner of the screen, as the right part of
// standard-bottom.png is, over the same taskbar. The two differ only where the second
// popup stands: above the standard one, which is in the corner exactly as it is there.
void tst_DemoScreenshots::stacked()
{
    QFETCH(int, scale);
    const QImage stacked = Load(scale, QStringLiteral("stacked.png"));
    QCOMPARE(stacked.size(), QSize(420, 400) * scale);
    const QImage alone = Load(scale, QStringLiteral("standard-bottom.png"));
    QCOMPARE(alone.height(), stacked.height());
    const QImage corner
        = alone.copy(alone.width() - stacked.width(), 0, stacked.width(), stacked.height());

    const QRect difference = Difference(stacked, corner);
    QVERIFY2(!difference.isEmpty(), "no second popup in the picture");
    const QRect upper(difference.topLeft() / scale, difference.size() / scale);
    QVERIFY(upper.width() >= 300 && upper.width() <= 400);
    QVERIFY(upper.height() >= 100 && upper.height() <= 160);

    const QRect area(0, 0, 420, 400 - 48);
    const int standardHeight = 150;
    const int slack = 3; // rounded corners and antialiased edges
    using PopupConstants::Margin;
    QVERIFY(qAbs(upper.right() - (area.right() - Margin)) <= slack);
    // The standard popup's top row where the corner puts it, and Margin free rows above it.
    const int standardTop = area.bottom() - Margin - standardHeight;
    QCOMPARE(upper.bottom(), standardTop - Margin - 1);
}

QTEST_GUILESS_MAIN(tst_DemoScreenshots)
#include "tst_demo_screenshots.moc"
