// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
// Titles and messages from anywhere, shown through the public API by both widgets: whatever
// a text asks of Qt's rich-text engine, the Show returns at once, nothing the text names is
// opened and memory stays where it was.
#include "FakeNotification.h"
#include "FileOpenWatcher.h"
#include "HostileFiles.h"
#include "HostileText.h"
#include "PeakMemory.h"
#include "PopupConstants.h"
#include "PopupLookup.h"
#include "PopupTestFixture.h"

#include <Nuvalet/IPresenter.h>
#include <Nuvalet/PresenterFactory.h>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTest>
#include <QToolTip>

using Tarkel::Nuvalet::Presenter::Factory;

namespace {

constexpr qint64 MiB = 1 << 20;
// The Show of a plain message takes a few milliseconds; these texts took from a second to
// forever. Sanitizers and a loaded machine stay far below the bound.
constexpr qint64 ShowBoundMs = 2000;
constexpr qint64 MemoryBound = 64 * MiB;

} // namespace

class HostileTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void hostileTexts_data();
    void hostileTexts();

private:
    PopupTestFixture fixture { TestAnimationDriver::Events::PostedOnly };
    HostileFiles files;
    FileOpenWatcher watcher;
};

void HostileTextTest::initTestCase()
{
    QVERIFY(files.IsValid());
    // Other processes open /dev/zero and /dev/urandom all the time: what is read from them
    // shows in memory. Nobody else opens what is in this folder.
    if (FileOpenWatcher::IsSupported())
        QVERIFY(watcher.Watch(files.Folder()));
}

void HostileTextTest::init()
{
    fixture.Init();
}

void HostileTextTest::cleanup()
{
    TestAnimationDriver::DeliverPostedEvents();
    fixture.VerifyNothingLeft();
}

void HostileTextTest::hostileTexts_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("asTitle");
    QTest::addColumn<QString>("text");
    // Small regular files are opened to read how many pixels their image has, no more.
    QTest::addColumn<QStringList>("headerRead");

    for (int flags : { 0, 1 }) {
        for (bool asTitle : { true, false }) {
            for (const HostileText& row : HostileText::All()) {
                QTest::addRow("%s, %s, %s", flags ? "flexible" : "standard",
                    asTitle ? "title" : "message", row.name)
                    << flags << asTitle << row.text << row.headerRead;
            }
        }
    }
}

void HostileTextTest::hostileTexts()
{
    QFETCH(int, flags);
    QFETCH(bool, asTitle);
    QFETCH(QString, text);
    QFETCH(QStringList, headerRead);

    text = files.Fill(text);
    auto notification = std::make_shared<FakeNotification>();
    (asTitle ? notification->title : notification->message) = text;
    notification->launchText = notification->remindText = text;
    auto presenter = Factory::GetInstance().CreateNativePresenterOrCustomWithParams(
        0, flags, QStringLiteral("hostile"));

    QCoreApplication::processEvents();
    watcher.Opened();
    const qint64 memory = PeakMemory();
    QElapsedTimer timer;
    timer.start();
    presenter->Show(notification);
    const QWidgetList windows = PopupLookup::Windows();
    QCOMPARE(windows.size(), 1);
    fixture.driver.Step(PopupConstants::SlideDuration);
    // Painted: images and backgrounds are read when they are drawn.
    windows.first()->grab();
    // Qt shows a tool tip as rich text when it looks like it.
    QWidget* remind = PopupLookup::RemindButton(PopupLookup::Content(windows.first()));
    QVERIFY(remind);
    QToolTip::showText(remind->mapToGlobal(QPoint()), remind->toolTip(), remind);
    QCoreApplication::processEvents();
    QToolTip::hideText();
    QCoreApplication::processEvents();
    const qint64 elapsed = timer.elapsed();

    if (FileOpenWatcher::IsSupported()) {
        QStringList opened = watcher.Opened();
        opened.removeDuplicates();
        for (QString& file : headerRead)
            file = files.Path(file);
        headerRead.removeDuplicates();
        QCOMPARE(opened, headerRead);
    }
    QVERIFY2(elapsed < ShowBoundMs, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    QVERIFY2(PeakMemory() - memory < MemoryBound,
        qPrintable(QStringLiteral("%1 MiB more").arg((PeakMemory() - memory) / MiB)));

    presenter->Hide(notification);
    fixture.driver.Step(PopupConstants::SlideDuration);
}

QTEST_MAIN(HostileTextTest)
#include "tst_hostiletext.moc"
