// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ExpectedPlacement.h"
#include "PopupConstants.h"
#include "PopupLookup.h"
#include "PopupTestFixture.h"
#include "PopupUnderTest.h"
#include "WorkArea.h"

#include <Nuvalet/NotificationPopup.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

// What a host does to a popup from outside the popup's own rules: changing it from its
// on-closed callback, content that goes away under it, style sheets meant for other frames.

using PopupConstants::SlideDuration;
using Tarkel::Nuvalet::NotificationPopup;
using Reasons = QVector<NotificationPopup::CloseReason>;

Q_DECLARE_METATYPE(NotificationPopup::CloseReason)

namespace {

const QSize ContentMinimum(200, 100);

/** Makes a popup on screen close: given the popup and its content. */
using Closing = std::function<void(NotificationPopup* popup, QWidget* content)>;

/** What an on-closed callback does to its popup; a callback it sets reports to the counter. */
using FromCallback = std::function<void(NotificationPopup* popup, std::shared_ptr<int> counter)>;

/** Makes content go away: given the content and its button that closes it. */
using ContentGoes = std::function<void(QWidget* content, QPushButton* done)>;

/** The ways a popup on screen closes, each with the reason it reports. */
const struct
{
    const char* name;
    Closing close;
    NotificationPopup::CloseReason reason;
} Closings[] = {
    { "timeout",
        [](NotificationPopup* popup, QWidget*) {
            popup->SetAutoHideTimeout(50);
            popup->SmoothShow();
        },
        NotificationPopup::ClosedAutomatically },
    { "SmoothHide", [](NotificationPopup* popup, QWidget*) { popup->SmoothHide(); },
        NotificationPopup::ClosedAutomatically },
    { "content closes", [](NotificationPopup*, QWidget* content) { content->close(); },
        NotificationPopup::ClosedByUser },
    // By a host that reached the popup's window through its content.
    { "window hidden", [](NotificationPopup*, QWidget* content) { content->window()->hide(); },
        NotificationPopup::ClosedAutomatically },
};

} // namespace

Q_DECLARE_METATYPE(Closing)
Q_DECLARE_METATYPE(FromCallback)
Q_DECLARE_METATYPE(ContentGoes)

class PopupLifetimeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void callbackDeletesThePopup_data();
    void callbackDeletesThePopup();
    void callbackChangesThePopup_data();
    void callbackChangesThePopup();
    void shownAgainBeforeItsReport();
    void contentGoesAway_data();
    void contentGoesAway();
    void styleSheetDoesNotSizeThePopup_data();
    void styleSheetDoesNotSizeThePopup();

private:
    PopupTestFixture fixture;
};

void PopupLifetimeTest::initTestCase()
{
    // The slides expected are those of a screen without a taskbar; on the windows platform
    // the screen is wine's, which another test program may have left with one.
    WorkArea::Restore();
}

void PopupLifetimeTest::init()
{
    fixture.Init();
}

void PopupLifetimeTest::cleanup()
{
    qApp->setStyleSheet(QString());
    TestAnimationDriver::FlushPostedEvents();
    fixture.VerifyNothingLeft();
}

void PopupLifetimeTest::callbackDeletesThePopup_data()
{
    QTest::addColumn<Closing>("closing");
    QTest::addColumn<NotificationPopup::CloseReason>("reason");

    for (const auto& closing : Closings)
        QTest::newRow(closing.name) << closing.close << closing.reason;
}

// The callback may delete the popup that calls it: the callback stays alive until it
// returns, and nothing of the popup's is touched after it.
void PopupLifetimeTest::callbackDeletesThePopup()
{
    QFETCH(Closing, closing);
    QFETCH(NotificationPopup::CloseReason, reason);

    PopupUnderTest t(ContentMinimum);
    // Held by the callback alone.
    NotificationPopup* popup = t.popup.release();
    const QPointer<QWidget> window = t.window;
    popup->SmoothShow();
    fixture.driver.Step(SlideDuration);
    QVERIFY(window->isVisible());

    // Captured by value: destroying the callback while it runs frees them under it.
    const auto reports = std::make_shared<Reasons>();
    popup->SetOnClosedCallback([=](NotificationPopup::CloseReason closedFor) {
        delete popup;
        reports->append(closedFor);
    });

    closing(popup, t.content);
    QVERIFY(fixture.driver.StepUntil([&] { return !reports->isEmpty(); }));
    QCOMPARE(*reports, Reasons { reason });
    QVERIFY(window.isNull());
}

void PopupLifetimeTest::callbackChangesThePopup_data()
{
    QTest::addColumn<Closing>("closing");
    QTest::addColumn<FromCallback>("change");
    QTest::addColumn<bool>("shownAgain");
    QTest::addColumn<Reasons>("reports");
    QTest::addColumn<int>("laterReports");

    const auto automatically = NotificationPopup::ClosedAutomatically;
    for (const auto& closing : Closings) {
        // Shown again later and hidden by the host, the popup reports to whichever callback
        // it has then.
        QTest::addRow("%s, callback replaces itself", closing.name)
            << closing.close
            << FromCallback([](NotificationPopup* popup, std::shared_ptr<int> counter) {
                   popup->SetOnClosedCallback(
                       [counter](NotificationPopup::CloseReason) { ++*counter; });
               })
            << false << Reasons { closing.reason } << 1;
        QTest::addRow("%s, callback clears itself", closing.name)
            << closing.close << FromCallback([](NotificationPopup* popup, std::shared_ptr<int>) {
                   popup->SetOnClosedCallback({});
               })
            << false << Reasons { closing.reason } << 0;
        // Like any later SmoothShow: slides in with its content, counts down, hides, reports.
        // The countdown outlasts the slide on any platform; the test shortens it then.
        QTest::addRow("%s, callback shows it again", closing.name)
            << closing.close << FromCallback([](NotificationPopup* popup, std::shared_ptr<int>) {
                   popup->SetAutoHideTimeout(60000);
                   popup->SmoothShow();
               })
            << true << Reasons { closing.reason, automatically, automatically } << 0;
    }
}

// The callback may do anything a host does with a popup while it runs; the popup follows it.
void PopupLifetimeTest::callbackChangesThePopup()
{
    QFETCH(Closing, closing);
    QFETCH(FromCallback, change);
    QFETCH(bool, shownAgain);
    QFETCH(Reasons, reports);
    QFETCH(int, laterReports);

    PopupUnderTest t(ContentMinimum);
    NotificationPopup* popup = t.popup.get();
    QWidget* content = t.content;
    QWidget* window = t.window;
    popup->SmoothShow();
    fixture.driver.Step(SlideDuration);
    QVERIFY(window->isVisible());

    // Captured by value: destroying the callback while it runs frees them under it.
    const auto reported = std::make_shared<Reasons>();
    const auto laterReported = std::make_shared<int>(0);
    popup->SetOnClosedCallback([=](NotificationPopup::CloseReason reason) {
        if (reported->isEmpty())
            change(popup, laterReported);
        reported->append(reason);
    });

    closing(popup, content);
    QVERIFY(fixture.driver.StepUntil([&] { return !reported->isEmpty(); }));
    QCOMPARE(*reported, Reasons { reports.first() });
    QCOMPARE(window->isVisible(), shownAgain);
    fixture.driver.Step(SlideDuration);
    // In full with its content only when the callback showed it again; that showing ends by
    // its countdown.
    QCOMPARE(window->isVisible() && content->isVisible() && window->size() == ContentMinimum,
        shownAgain);
    if (shownAgain)
        popup->SetAutoHideTimeout(50);
    QVERIFY(fixture.driver.StepUntil([&] { return !window->isVisible(); }));

    popup->SmoothShow();
    fixture.driver.Step(SlideDuration);
    popup->SmoothHide();
    fixture.driver.Step(SlideDuration);
    QVERIFY(!window->isVisible());
    QCOMPARE(*reported, reports);
    QCOMPARE(*laterReported, laterReports);
}

// A window hidden by other code reports from the event loop; shown again before that, the
// popup is back and has nothing to report.
void PopupLifetimeTest::shownAgainBeforeItsReport()
{
    PopupUnderTest t(ContentMinimum);
    t.popup->SmoothShow();
    fixture.driver.Step(SlideDuration);
    t.content->window()->hide();
    t.popup->SmoothShow();
    TestAnimationDriver::FlushPostedEvents();
    QVERIFY(t.reasons.isEmpty());
    QVERIFY(t.window->isVisible());

    t.popup->SmoothHide();
    fixture.driver.Step(SlideDuration);
    QCOMPARE(t.reasons, Reasons { NotificationPopup::ClosedAutomatically });
}

void PopupLifetimeTest::contentGoesAway_data()
{
    QTest::addColumn<ContentGoes>("goes");
    QTest::addColumn<bool>("owned");
    QTest::addColumn<bool>("deleteOnClose");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("hiddenAtOnce");
    QTest::addColumn<Reasons>("expected");

    const ContentGoes closedByItsButton = [](QWidget*, QPushButton* done) {
        QTest::mouseClick(done, Qt::LeftButton);
    };
    // From inside, without closing.
    const ContentGoes deletesItselfLater = [](QWidget* content, QPushButton*) {
        content->deleteLater();
    };
    // Content the popup does not own.
    const ContentGoes deletedByHost = [](QWidget* content, QPushButton*) {
        delete content;
    };
    const Reasons byUser { NotificationPopup::ClosedByUser };
    const Reasons automatically { NotificationPopup::ClosedAutomatically };
    // Content that closed itself first was the user's doing, as for any content that closes.
    QTest::newRow("deleted on its own close, shown")
        << closedByItsButton << true << true << true << false << byUser;
    QTest::newRow("deletes itself later, shown")
        << deletesItselfLater << true << false << true << false << automatically;
    QTest::newRow("deleted by the host, shown")
        << deletedByHost << false << false << true << true << automatically;
    QTest::newRow("deletes itself later, hidden")
        << deletesItselfLater << true << false << false << false << Reasons();
    QTest::newRow("deleted by the host, hidden")
        << deletedByHost << false << false << false << true << Reasons();
}

// The popup leaves the screen at once, reports at most once, and never touches the content
// again (a use after free under the sanitizers).
void PopupLifetimeTest::contentGoesAway()
{
    QFETCH(ContentGoes, goes);
    QFETCH(bool, owned);
    QFETCH(bool, deleteOnClose);
    QFETCH(bool, shown);
    QFETCH(bool, hiddenAtOnce);
    QFETCH(Reasons, expected);

    PopupUnderTest t(ContentMinimum, owned);
    const QPointer<QWidget> content = t.content;
    const auto& popup = t.popup;
    const QPointer<QWidget> window = t.window;
    const Reasons& reports = t.reasons;
    auto* button = new QPushButton(QStringLiteral("Done"), content);
    connect(button, &QPushButton::clicked, content, &QWidget::close);
    content->setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
    if (shown) {
        popup->SmoothShow();
        fixture.driver.Step(SlideDuration);
        QVERIFY(window->isVisible());
    }

    goes(content, button);
    QVERIFY(!hiddenAtOnce || !window->isVisible());
    TestAnimationDriver::FlushPostedEvents();
    QVERIFY(content.isNull());
    QTRY_COMPARE(reports, expected);
    QVERIFY(!window->isVisible());

    // A popup without content never shows again and reports nothing more.
    popup->SmoothShow();
    fixture.driver.Step(2 * SlideDuration);
    popup->SmoothHide();
    fixture.driver.Step(2 * SlideDuration);
    QVERIFY(!window->isVisible());
    QCOMPARE(reports, expected);
}

void PopupLifetimeTest::styleSheetDoesNotSizeThePopup_data()
{
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<bool>("setWhileShown");

    const QString minimum = QStringLiteral("QFrame { min-height: 40px; min-width: 40px; }");
    QTest::newRow("minimum size") << minimum << false;
    QTest::newRow("minimum size, set while shown") << minimum << true;
    QTest::newRow("maximum width") << QStringLiteral("QFrame { max-width: 150px; }") << false;
    QTest::newRow("maximum height") << QStringLiteral("QFrame { max-height: 50px; }") << false;
    QTest::newRow("fixed size, set while shown")
        << QStringLiteral("QFrame { min-width: 500px; max-width: 500px; height: 300px; }") << true;
}

// The application's rules for QFrame are meant for the host's frames, not for the popup.
void PopupLifetimeTest::styleSheetDoesNotSizeThePopup()
{
    QFETCH(QString, styleSheet);
    QFETCH(bool, setWhileShown);

    // Collapsed, halfway in, full, halfway out and collapsed again.
    const auto geometries = [this](const std::function<void()>& whileShown) {
        PopupUnderTest t(ContentMinimum);
        NotificationPopup& popup = *t.popup;
        QWidget* window = t.window;
        QVector<QRect> seen;
        popup.SmoothShow();
        seen << window->geometry();
        fixture.driver.Step(SlideDuration / 2);
        seen << window->geometry();
        fixture.driver.Step(SlideDuration / 2);
        whileShown();
        seen << window->geometry();
        popup.SmoothHide();
        fixture.driver.Step(SlideDuration / 2);
        seen << window->geometry();
        fixture.driver.Step(SlideDuration / 2 - 20);
        seen << window->geometry();
        fixture.driver.Step(20);
        return seen;
    };
    // From the full rectangle's top-left corner: a slide moves the left edge between there
    // and the last of its 200 columns, 199 on, by 99 after 500 ms and by 195 after 980 ms.
    QVector<QRect> expected { QRect(199, 0, 0, 100), QRect(99, 0, 100, 100), QRect(0, 0, 200, 100),
        QRect(99, 0, 100, 100), QRect(195, 0, 4, 100) };
    for (QRect& geometry : expected)
        geometry.translate(ExpectedPlacement::FullRectangle(ContentMinimum).topLeft());
    expected.first() = ExpectedPlacement::AsShown(expected.first());
    QCOMPARE(geometries([] {}), expected);

    if (!setWhileShown)
        qApp->setStyleSheet(styleSheet);
    const QVector<QRect> seen = geometries([&] {
        if (setWhileShown)
            qApp->setStyleSheet(styleSheet);
    });
    QCOMPARE(seen, expected);
}

QTEST_MAIN(PopupLifetimeTest)
#include "tst_popuplifetime.moc"
