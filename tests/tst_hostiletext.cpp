// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
// Titles and messages from anywhere, shown through the public API by both widgets: whatever
// a text asks of Qt's rich-text engine, the Show returns at once, nothing the text names is
// opened and memory stays where it was.
#include "FakeNotification.h"
#include "FileOpenWatcher.h"
#include "PeakMemory.h"
#include "PopupConstants.h"
#include "PopupLookup.h"
#include "PopupTestFixture.h"

#include <Nuvalet/IPresenter.h>
#include <Nuvalet/PresenterFactory.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using Tarkel::Nuvalet::Presenter::Factory;

namespace {

constexpr qint64 MiB = 1 << 20;
// The Show of a plain message takes a few milliseconds; these texts took from a second to
// forever. Sanitizers and a loaded machine stay far below the bound.
constexpr qint64 ShowBoundMs = 2000;
constexpr qint64 MemoryBound = 64 * MiB;

quint32 Crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// A PNG of 20000x20000 pixels whose data is a few bytes: its header alone makes a decoder
// allocate 1.5 GiB.
QByteArray HugePngHeader()
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    const auto chunk = [&png](const char* type, const QByteArray& data) {
        uchar length[4];
        qToBigEndian<quint32>(quint32(data.size()), length);
        png.append(reinterpret_cast<const char*>(length), 4);
        const QByteArray body = QByteArray(type, 4) + data;
        png.append(body);
        uchar crc[4];
        qToBigEndian<quint32>(Crc32(body), crc);
        png.append(reinterpret_cast<const char*>(crc), 4);
    };
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(20000, header.data());
    qToBigEndian<quint32>(20000, header.data() + 4);
    header[8] = 8; // bits
    header[9] = 6; // RGBA
    chunk("IHDR", header);
    chunk("IDAT", QByteArray::fromHex("789c030000000001"));
    chunk("IEND", QByteArray());
    return png;
}

} // namespace

class HostileTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void hostileTexts_data();
    void hostileTexts();

private:
    PopupTestFixture fixture { TestAnimationDriver::Events::PostedOnly };
    QTemporaryDir folder;
    FileOpenWatcher watcher;
    int socket = -1;
};

void HostileTextTest::initTestCase()
{
    QVERIFY(folder.isValid());
    const auto path = [this](const char* name) {
        return folder.filePath(QLatin1String(name));
    };
    QFile big(path("big.png"));
    // Sparse: a gigabyte to read, no disk taken.
    QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(1024 * MiB));
    big.close();
    QFile huge(path("huge.png"));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    huge.write(HugePngHeader());
    huge.close();
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::green);
    QVERIFY(icon.save(path("icon.png")));
#ifdef Q_OS_UNIX
    QCOMPARE(mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path("zero.png")));
    socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(path("socket"));
    QVERIFY(socket >= 0 && size_t(socketPath.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    QCOMPARE(bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    QCOMPARE(listen(socket, 1), 0);
#endif
    // Other processes open /dev/zero and /dev/urandom all the time: what is read from them
    // shows in memory. Nobody else opens what is in this folder.
    if (FileOpenWatcher::IsSupported())
        QVERIFY(watcher.Watch(folder.path()));
}

void HostileTextTest::cleanupTestCase()
{
#ifdef Q_OS_UNIX
    if (socket >= 0)
        close(socket);
#endif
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

    const QString image = QStringLiteral("x<img src=\"%1\">");
    const QString pipe = QStringLiteral("%DIR%/pipe");
    const QStringList none;
    struct Row
    {
        const char* name;
        QString text;
        QStringList headerRead = {};
    };
    const QList<Row> texts = {
        { "/dev/zero", image.arg(QStringLiteral("/dev/zero")) },
        { "/dev/urandom", image.arg(QStringLiteral("/dev/urandom")) },
        { "a FIFO nobody writes to", image.arg(pipe) },
        { "a FIFO as a file URL", image.arg(QStringLiteral("file://") + pipe) },
        { "a FIFO, percent-escaped", image.arg(QStringLiteral("%DIR%/pip%65")) },
        { "a socket", image.arg(QStringLiteral("%DIR%/socket")) },
        { "a link to /dev/zero", image.arg(QStringLiteral("%DIR%/zero.png")) },
        { "a 1 GiB file", image.arg(QStringLiteral("%DIR%/big.png")) },
        { "20000x20000 pixels", image.arg(QStringLiteral("%DIR%/huge.png")),
            { QStringLiteral("huge.png") } },
        { "a small image, 100000 pixels wide and high",
            QStringLiteral("<img src=\"%DIR%/icon.png\" width=\"100000\" height=\"100000\">"),
            { QStringLiteral("icon.png"), QStringLiteral("icon.png") } },
        { "20 nested tables", QStringLiteral("<table><tr><td>").repeated(20) },
        { "2 MB of text with one <b>", QStringLiteral("<b>") + QString(2 * MiB, QLatin1Char('y')) },
        { "one word of 200,000 characters", QString(200000, QLatin1Char('w')) },
        { "a megabyte of entities",
            QStringLiteral("<b>") + QStringLiteral("&amp;").repeated(200000) },
        { "100,000 nested spans", QStringLiteral("<span>").repeated(100000) + QLatin1Char('x') },
        { "1,000 nested lists", QStringLiteral("<ul><li>").repeated(1000) },
        { "unclosed tags", QStringLiteral("<b><i><u><font color=red><a href=x>").repeated(5000) },
        { "a style block that imports a FIFO",
            QStringLiteral("<style>@import url(%1); @import \"%1\";</style>x").arg(pipe) },
        { "a style block with a background image",
            QStringLiteral("<style>* { background-image: url(%1) }</style>x").arg(pipe) },
        { "a style sheet link",
            QStringLiteral("<link rel=\"stylesheet\" href=\"%1\">x").arg(pipe) },
        { "background-image on a span",
            QStringLiteral("<span style=\"background-image:url(%1)\">x</span>").arg(pipe) },
        { "background attributes",
            QStringLiteral("<body background=\"%1\"><table background=\"%1\"><tr><td "
                           "background=\"%1\">x</td></tr></table>")
                .arg(pipe) },
        { "javascript: and file: links",
            QStringLiteral("<a href=\"javascript:alert(1)\">x</a> <a href=\"file://%1\">y</a>")
                .arg(pipe) },
        { "colspan of 100000",
            QStringLiteral(
                "<table><tr><td colspan=\"100000\" rowspan=\"100000\">x</td></tr></table>") },
        { "a font of 100000 pixels",
            QStringLiteral("<span style=\"font-size:100000px\">x</span>") },
        { "a right-to-left override",
            QStringLiteral("<b>invoice") + QChar(0x202E) + QStringLiteral("fdp.exe</b>") },
        { "NUL characters",
            QStringLiteral("<b>a") + QChar(0) + QStringLiteral("b</b><i") + QChar(0)
                + QStringLiteral(" x>") },
        { "lone surrogates",
            QStringLiteral("<i>") + QChar(0xD800) + QStringLiteral("x") + QChar(0xDC00)
                + QStringLiteral("</i>") + QChar(0xD800) },
        { "a megabyte of preformatted lines",
            QStringLiteral("<pre>") + QStringLiteral("line\n").repeated(200000) },
    };
    for (int flags : { 0, 1 }) {
        for (bool asTitle : { true, false }) {
            for (const Row& row : texts) {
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

    text.replace(QLatin1String("%DIR%"), folder.path());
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
    QCoreApplication::processEvents();
    const qint64 elapsed = timer.elapsed();

    QStringList opened = watcher.Opened();
    opened.removeDuplicates();
    for (QString& file : headerRead)
        file = folder.filePath(file);
    headerRead.removeDuplicates();
    QCOMPARE(opened, headerRead);
    QVERIFY2(elapsed < ShowBoundMs, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    QVERIFY2(PeakMemory() - memory < MemoryBound,
        qPrintable(QStringLiteral("%1 MiB more").arg((PeakMemory() - memory) / MiB)));

    presenter->Hide(notification);
    fixture.driver.Step(PopupConstants::SlideDuration);
}

QTEST_MAIN(HostileTextTest)
#include "tst_hostiletext.moc"
