// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ExpectedPlacement.h"
#include "FakeNotification.h"
#include "PopupConstants.h"
#include "PopupLookup.h"
#include "PopupTestFixture.h"
#include "PopupUnderTest.h"

#include <Nuvalet/IPresenter.h>
#include <Nuvalet/NotificationPopup.h>
#include <Nuvalet/NotificationText.h>
#include <Nuvalet/PresenterFactory.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextDocument>

#include <climits>
#include <memory>
#include <optional>
#include <utility>

using ExpectedPlacement::FullRectangle;
using PopupConstants::SlideDuration;
using PopupLookup::FlexibleContentClass;
using PopupLookup::StandardContentClass;
using Tarkel::Nuvalet::IPresenter;
using Tarkel::Nuvalet::NotificationPopup;
using Tarkel::Nuvalet::SetNotificationText;
using Tarkel::Nuvalet::Presenter::Factory;
using Reasons = PopupUnderTest::Reasons;

namespace {

const QSize StandardSize(350, 150);
// A flexible widget without a style sheet has no minimum size.
const QSize UnstyledFlexibleSize(0, 0);

const QString Megabyte = QString(1 << 20, QLatin1Char('x'));
const QString MegabyteOfWords = QStringLiteral("word ").repeated((1 << 20) / 5);

// Qt's offscreen platform moves windows placed at negative coordinates, and the move comes
// back through the event loop: the driver never runs it, so a geometry read after a slide
// is the one the popup asked for.
TestAnimationDriver* driver = nullptr;

/** The only popup window there is, or null. */
QWidget* OnlyPopup()
{
    const QWidgetList windows = PopupLookup::Windows();
    return windows.size() == 1 ? windows.first() : nullptr;
}

QString AccessibleName(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// Captions are plain text: a long one, or a long word, is cut. These rows hold one word or
// short ones.
QString Caption(const QString& text)
{
    if (!text.contains(QLatin1Char(' ')) && text.size() > 64)
        return text.left(64) + QChar(0x2026);
    return text.size() > 256 ? text.left(256) + QChar(0x2026) : text;
}

// The pointer enters and leaves the popup: the countdown pauses and starts again.
void HoverAcross(QWidget* window)
{
    QTest::mouseMove(window);
    PopupTestFixture::MovePointerAway();
}

} // namespace

class HostileInputTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void texts_data();
    void texts();
    void untrustedMarkup_data();
    void untrustedMarkup();
    void creationFlagsAndNames_data();
    void creationFlagsAndNames();
    void extremeTimeouts_data();
    void extremeTimeouts();
    void extremeTimeoutWhileCounting_data();
    void extremeTimeoutWhileCounting();
    void contentMinimumSize_data();
    void contentMinimumSize();

private:
    PopupTestFixture fixture { TestAnimationDriver::Events::PostedOnly };
};

void HostileInputTest::initTestCase()
{
    driver = &fixture.driver;
    const QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    QCOMPARE(screen->availableGeometry(), screen->geometry());
}

void HostileInputTest::cleanupTestCase()
{
    driver = nullptr;
}

void HostileInputTest::init()
{
    fixture.Init();
}

void HostileInputTest::cleanup()
{
    TestAnimationDriver::DeliverPostedEvents();
    fixture.VerifyNothingLeft();
}

void HostileInputTest::texts_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("launchText");
    QTest::addColumn<QString>("remindText");
    QTest::addColumn<QSize>("expected");

    for (int flags : { 0, 1 }) {
        const char* widget = flags ? "flexible" : "standard";
        const QSize popup = flags ? UnstyledFlexibleSize : StandardSize;
        QTest::addRow("%s, empty", widget)
            << flags << QString() << QString() << QString() << QString() << popup;
        QTest::addRow("%s, 1 MB each", widget)
            << flags << Megabyte << MegabyteOfWords << Megabyte << Megabyte << popup;
        // QLabel takes these as rich text and renders them; see untrustedMarkup.
        QTest::addRow("%s, markup", widget)
            << flags << QStringLiteral("<b>Disk</b> <i>full</i><br><table><tr><td>x")
            << QStringLiteral("<img src=\"/nonexistent/picture.png\" width=\"100000\">"
                              "<a href=\"https://example.invalid/\">open</a>"
                              "<script>alert(1)</script><style>*{font-size:400px}</style>")
            << QStringLiteral("<b>Open</b>") << QStringLiteral("&Later &&") << popup;
        QTest::addRow("%s, placeholders and control characters", widget)
            << flags << QStringLiteral("%1 %2 %s %n %%")
            << QStringLiteral("a\tb\r\nc") + QChar(0) + QChar(0x202E) + QStringLiteral("lrr")
                + QChar(0xD800)
            << QString(QChar(0xFFFF)) << QString(QChar(0xDC00)) << popup;
    }
}

// Texts reach the widgets as the library's rule for text from anywhere makes them, whatever
// they hold, and change neither the popup's size nor its place.
void HostileInputTest::texts()
{
    QFETCH(int, flags);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, launchText);
    QFETCH(QString, remindText);
    QFETCH(QSize, expected);

    auto notification = std::make_shared<FakeNotification>(title, message);
    notification->launchText = launchText;
    notification->remindText = remindText;
    auto presenter = Factory::GetInstance().CreateNativePresenterOrCustomWithParams(
        0, flags, QStringLiteral("hostile"));
    presenter->Show(notification);
    QWidget* window = OnlyPopup();
    QVERIFY(window);
    QWidget* content = PopupLookup::Content(window);
    QVERIFY(content);
    QCOMPARE(
        content->metaObject()->className(), flags ? FlexibleContentClass : StandardContentClass);

    driver->Step(SlideDuration);
    QVERIFY(window->isVisible());
    QCOMPARE(window->geometry(), FullRectangle(expected));
    QCOMPARE(content->pos(), QPoint(0, 0));

    auto* titleLabel = content->findChild<QLabel*>(QStringLiteral("title"));
    auto* messageLabel = content->findChild<QLabel*>(QStringLiteral("informativeMessage"));
    QVERIFY(titleLabel && messageLabel);
    for (const auto& [label, text] :
        { std::pair(titleLabel, title), std::pair(messageLabel, message) }) {
        QLabel expected;
        SetNotificationText(&expected, text);
        QCOMPARE(label->text(), expected.text());
        QCOMPARE(label->textFormat(), expected.textFormat());
    }
    const QPushButton* launch = PopupLookup::LaunchButton(content);
    const QAbstractButton* remind = PopupLookup::RemindButton(content);
    QVERIFY(launch && remind);
    QCOMPARE(launch->text(), Caption(launchText));
    // The flexible widget's remind button shows an icon; its caption is the tool tip.
    QCOMPARE(flags ? remind->toolTip() : remind->text(), Caption(remindText));

    // Painted, then hidden by the host.
    QCoreApplication::processEvents();
    presenter->Hide(notification);
    driver->Step(SlideDuration);
    QVERIFY(!window->isVisible());
}

void HostileInputTest::untrustedMarkup_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("presented");
    QTest::addColumn<Qt::TextFormat>("format");

    const QString untrusted = QStringLiteral("<b>Disk</b> & <a href=\"x\">full</a>");
    QTest::newRow("markup is rendered")
        << untrusted << QStringLiteral("Disk & full") << Qt::RichText;
    // Qt::mightBeRichText looks at the first line only.
    QTest::newRow("markup after the first line is not")
        << QStringLiteral("Disk\n<b>full</b>") << QStringLiteral("Disk\n<b>full</b>")
        << Qt::PlainText;
    QTest::newRow("escaped and marked as rich text by the host")
        << Qt::convertFromPlainText(untrusted) << untrusted << Qt::RichText;
    // Without a '<' to escape, nothing makes the escaped text look like markup: the label
    // takes it as plain text and shows the entities.
    QTest::newRow("only escaped by the host, no '<'")
        << QStringLiteral("Tom & \"Jerry\"").toHtmlEscaped()
        << QStringLiteral("Tom &amp; &quot;Jerry&quot;") << Qt::PlainText;
}

// The library takes for markup what QLabel's automatic text format would, anything that
// looks like markup in the first line: a host that shows a text as it stands must pass it
// through Qt::convertFromPlainText(), which escapes it and marks it as rich text.
// QString::toHtmlEscaped() alone is not enough: an escaped text without a '<' is shown as
// plain text, entities and all. What a screen reader announces is what the label renders.
void HostileInputTest::untrustedMarkup()
{
    QFETCH(QString, title);
    QFETCH(QString, presented);
    QFETCH(Qt::TextFormat, format);

    auto notification = std::make_shared<FakeNotification>(title, QString());
    auto presenter = Factory::GetInstance().CreatePresenter(QString());
    presenter->Show(notification);
    QWidget* window = OnlyPopup();
    QVERIFY(window);
    auto* label = PopupLookup::Content(window)->findChild<QLabel*>(QStringLiteral("title"));
    QVERIFY(label);
    QCOMPARE(label->textFormat(), format);
    QCOMPARE(AccessibleName(label), presented);
}

void HostileInputTest::creationFlagsAndNames_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("flexible");

    // Only bit 0 counts.
    QTest::newRow("-1") << -1 << QStringLiteral("hostile") << true;
    QTest::newRow("INT_MIN") << INT_MIN << QStringLiteral("hostile") << false;
    QTest::newRow("INT_MAX") << INT_MAX << QStringLiteral("hostile") << true;
    QTest::newRow("INT_MAX - 1") << INT_MAX - 1 << QStringLiteral("hostile") << false;
    QTest::newRow("name of 1 MB") << 1 << Megabyte << true;
    QTest::newRow("name that looks like a style sheet")
        << 1 << QStringLiteral("a, #b { qproperty-titleX: 99999; min-width: 99999px; }") << true;
    QTest::newRow("name with spaces and other scripts")
        << 1 << QStringLiteral("  名前 \u0627\u0633\u0645\n") << true;
}

void HostileInputTest::creationFlagsAndNames()
{
    QFETCH(int, flags);
    QFETCH(QString, name);
    QFETCH(bool, flexible);

    auto notification = std::make_shared<FakeNotification>();
    auto presenter = Factory::GetInstance().CreateNativePresenterOrCustomWithParams(0, flags, name);
    QVERIFY(presenter);
    QVERIFY(presenter->IsSupported(0));
    QVERIFY(!presenter->IsSupported(flags));
    presenter->Show(notification);
    QWidget* window = OnlyPopup();
    QVERIFY(window);
    QWidget* content = PopupLookup::Content(window);
    QVERIFY(content);
    QCOMPARE(
        content->metaObject()->className(), flexible ? FlexibleContentClass : StandardContentClass);
    if (flexible)
        QCOMPARE(content->objectName(), name);

    driver->Step(SlideDuration);
    QCOMPARE(window->geometry(), FullRectangle(flexible ? UnstyledFlexibleSize : StandardSize));
}

void HostileInputTest::extremeTimeouts_data()
{
    QTest::addColumn<bool>("viaPresenter");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<bool>("hides");

    for (bool viaPresenter : { false, true }) {
        const char* owner = viaPresenter ? "presenter" : "popup";
        QTest::addRow("%s, INT_MAX", owner) << viaPresenter << INT_MAX << false;
        QTest::addRow("%s, INT_MIN", owner) << viaPresenter << INT_MIN << false;
        QTest::addRow("%s, -1", owner) << viaPresenter << -1 << false;
        QTest::addRow("%s, 0", owner) << viaPresenter << 0 << false;
        // The shortest countdown that outlasts a stepped slide-in everywhere: Windows delivers
        // timers under 20 ms as posted events, which the driver's steps deliver too.
        QTest::addRow("%s, 20", owner) << viaPresenter << 20 << true;
    }
}

// A timeout of 0 or less never hides the popup, INT_MAX is a countdown of 24 days, and no
// value makes QTimer complain, at SmoothShow or when the pointer leaves.
void HostileInputTest::extremeTimeouts()
{
    QFETCH(bool, viaPresenter);
    QFETCH(int, timeout);
    QFETCH(bool, hides);

    auto notification = std::make_shared<FakeNotification>();
    std::shared_ptr<IPresenter> presenter;
    std::optional<PopupUnderTest> bare;
    if (viaPresenter) {
        presenter
            = Factory::GetInstance().CreateNativePresenterOrCustomWithParams(timeout, 0, QString());
        presenter->Show(notification);
    } else {
        bare.emplace(StandardSize);
        bare->popup->SetAutoHideTimeout(timeout);
        bare->popup->SmoothShow();
    }
    // A presenter's popup reports to no one.
    const auto reasons = [&bare] {
        return bare ? bare->reasons : Reasons {};
    };
    const QPointer<QWidget> window = OnlyPopup();
    QVERIFY(window);
    driver->Step(SlideDuration);
    const QRect full = FullRectangle(StandardSize);
    QCOMPARE(window->geometry(), full);

    QTest::qWait(30);
    if (hides) {
        // The countdown has run out: the slide-out started from the full rectangle.
        driver->Step(SlideDuration / 2);
        QVERIFY(window->isVisible());
        QVERIFY(window->geometry().width() < full.width());
        driver->Step(SlideDuration / 2);
        QVERIFY(!window->isVisible());
        QCOMPARE(reasons(),
            viaPresenter ? Reasons {} : Reasons { NotificationPopup::ClosedAutomatically });
        return;
    }
    HoverAcross(window);
    QTest::qWait(30);
    driver->Step(SlideDuration);
    QVERIFY(window->isVisible());
    QCOMPARE(window->geometry(), full);
    QVERIFY(reasons().isEmpty());

    if (viaPresenter)
        presenter->Hide(notification);
    else
        bare->popup->SmoothHide();
    driver->Step(SlideDuration);
    QVERIFY(!window->isVisible());
    QCOMPARE(reasons().size(), viaPresenter ? 0 : 1);
}

void HostileInputTest::extremeTimeoutWhileCounting_data()
{
    QTest::addColumn<int>("changedTo");
    QTest::addColumn<bool>("hides");

    // A usable value restarts the countdown; 0 or less leaves it to run out.
    QTest::newRow("INT_MAX") << INT_MAX << false;
    QTest::newRow("INT_MIN") << INT_MIN << true;
    QTest::newRow("-1") << -1 << true;
}

void HostileInputTest::extremeTimeoutWhileCounting()
{
    QFETCH(int, changedTo);
    QFETCH(bool, hides);

    PopupUnderTest t(StandardSize);
    t.popup->SetAutoHideTimeout(60);
    t.popup->SmoothShow();
    driver->Step(SlideDuration);

    t.popup->SetAutoHideTimeout(changedTo);
    QTest::qWait(120);
    driver->Step(SlideDuration);
    QCOMPARE(t.window->isVisible(), !hides);
    QCOMPARE(t.reasons.size(), hides ? 1 : 0);
}

void HostileInputTest::contentMinimumSize_data()
{
    QTest::addColumn<QSize>("minimum");

    const QSize screen = QGuiApplication::primaryScreen()->size();
    QTest::newRow("0x0") << QSize(0, 0);
    QTest::newRow("1x1") << QSize(1, 1);
    QTest::newRow("the screen's size") << screen;
    QTest::newRow("larger than the screen") << screen * 2.5;
    QTest::newRow("wider than the screen") << QSize(screen.width() * 6, 10);
    QTest::newRow("taller than the screen") << QSize(10, screen.height() * 8);
}

// The full rectangle is the content's minimum size in the corner, even where that lies off
// the screen; the slides start and end where they should.
void HostileInputTest::contentMinimumSize()
{
    QFETCH(QSize, minimum);
    const QRect full = FullRectangle(minimum);

    PopupUnderTest t(minimum);
    // Collapsed to no width in the full rectangle's last column.
    const QRect collapsed(full.left() + full.width() - 1, full.top(), 0, full.height());

    t.popup->SmoothShow();
    QVERIFY(t.window->isVisible());
    QCOMPARE(t.window->geometry(), collapsed);
    driver->Step(SlideDuration);
    QCOMPARE(t.window->geometry(), full);
    QCOMPARE(t.content->pos(), QPoint(0, 0));

    t.popup->SmoothHide();
    QCOMPARE(t.window->geometry(), full);
    driver->Step(SlideDuration);
    QVERIFY(!t.window->isVisible());
    QCOMPARE(t.reasons, Reasons { NotificationPopup::ClosedAutomatically });
}

QTEST_MAIN(HostileInputTest)
#include "tst_hostileinput.moc"
