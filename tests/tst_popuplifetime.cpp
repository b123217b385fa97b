// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "PopupConstants.h"
#include "PopupLookup.h"
#include "PopupTestFixture.h"
#include "PopupUnderTest.h"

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

enum class Closing
{
    Timeout,
    SmoothHide,
    ContentCloses,
    WindowHidden, // by a host that reached the popup's window through its content
};

enum class FromCallback
{
    DeletePopup,
    ReplaceCallback,
    ClearCallback,
    ShowAgain,
};

enum class ContentGoes
{
    DeletedOnItsOwnClose, // Qt::WA_DeleteOnClose, closed by its own button
    DeletesItselfLater, // deleteLater() from inside, without closing
    DeletedByHost, // content the popup does not own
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
    void cleanupTestCase();
    void init();
    void cleanup();

    void callbackChangesThePopup_data();
    void callbackChangesThePopup();
    void contentGoesAway_data();
    void contentGoesAway();
    void styleSheetDoesNotSizeThePopup_data();
    void styleSheetDoesNotSizeThePopup();

private:
    void Close(Closing closing, NotificationPopup* popup, QWidget* content);

    std::unique_ptr<PopupTestFixture> fixture;
};

void PopupLifetimeTest::initTestCase()
{
    fixture = std::make_unique<PopupTestFixture>();
}

void PopupLifetimeTest::cleanupTestCase()
{
    fixture.reset();
}

void PopupLifetimeTest::init()
{
    fixture->Init();
}

void PopupLifetimeTest::cleanup()
{
    qApp->setStyleSheet(QString());
    TestAnimationDriver::FlushPostedEvents();
    fixture->VerifyNothingLeft();
}

void PopupLifetimeTest::Close(Closing closing, NotificationPopup* popup, QWidget* content)
{
    switch (closing) {
    case Closing::Timeout:
        popup->SetAutoHideTimeout(50);
        popup->SmoothShow();
        break;
    case Closing::SmoothHide:
        popup->SmoothHide();
        break;
    case Closing::ContentCloses:
        content->close();
        break;
    case Closing::WindowHidden:
        content->window()->hide();
        break;
    }
}

void PopupLifetimeTest::callbackChangesThePopup_data()
{
    QTest::addColumn<Closing>("closing");
    QTest::addColumn<FromCallback>("change");

    const std::pair<const char*, Closing> closings[] = {
        { "timeout", Closing::Timeout },
        { "SmoothHide", Closing::SmoothHide },
        { "content closes", Closing::ContentCloses },
        { "window hidden", Closing::WindowHidden },
    };
    const std::pair<const char*, FromCallback> changes[] = {
        { "deletes the popup", FromCallback::DeletePopup },
        { "replaces itself", FromCallback::ReplaceCallback },
        { "clears itself", FromCallback::ClearCallback },
        { "shows it again", FromCallback::ShowAgain },
    };
    for (const auto& [closingName, closing] : closings) {
        for (const auto& [changeName, change] : changes)
            QTest::addRow("%s, callback %s", closingName, changeName) << closing << change;
    }
}

// The callback may do anything a host does with a popup: the one running stays alive until
// it returns, and nothing of the popup's is touched after it.
void PopupLifetimeTest::callbackChangesThePopup()
{
    QFETCH(Closing, closing);
    QFETCH(FromCallback, change);

    PopupUnderTest t(ContentMinimum);
    // Held by the callback alone, which may delete it.
    NotificationPopup* popup = t.popup.release();
    QWidget* content = t.content;
    const QPointer<QWidget> window = t.window;
    popup->SmoothShow();
    fixture->driver.Step(SlideDuration);
    QVERIFY(window->isVisible());

    // Captured by value: destroying the callback while it runs frees them under it.
    const auto reports = std::make_shared<Reasons>();
    auto laterReports = std::make_shared<int>(0);
    popup->SetOnClosedCallback([=](NotificationPopup::CloseReason reason) {
        if (reports->isEmpty()) {
            switch (change) {
            case FromCallback::DeletePopup:
                delete popup;
                break;
            case FromCallback::ReplaceCallback:
                popup->SetOnClosedCallback(
                    [laterReports](NotificationPopup::CloseReason) { ++*laterReports; });
                break;
            case FromCallback::ClearCallback:
                popup->SetOnClosedCallback({});
                break;
            case FromCallback::ShowAgain:
                popup->SetAutoHideTimeout(50);
                popup->SmoothShow();
                break;
            }
        }
        reports->append(reason);
    });

    Close(closing, popup, content);
    QVERIFY(fixture->driver.StepUntil([&] { return !reports->isEmpty(); }));
    const auto reason = closing == Closing::ContentCloses ? NotificationPopup::ClosedByUser
                                                          : NotificationPopup::ClosedAutomatically;
    QCOMPARE(*reports, Reasons { reason });

    switch (change) {
    case FromCallback::DeletePopup:
        QVERIFY(window.isNull());
        return;
    case FromCallback::ReplaceCallback:
    case FromCallback::ClearCallback:
        QVERIFY(!window->isVisible());
        popup->SmoothShow();
        fixture->driver.Step(SlideDuration);
        popup->SmoothHide();
        fixture->driver.Step(SlideDuration);
        QVERIFY(!window->isVisible());
        QCOMPARE(*laterReports, change == FromCallback::ReplaceCallback ? 1 : 0);
        break;
    case FromCallback::ShowAgain:
        // Like any later SmoothShow: slides in with its content, counts down, hides, reports.
        QVERIFY(window->isVisible());
        fixture->driver.Step(SlideDuration);
        QCOMPARE(window->size(), ContentMinimum);
        QVERIFY(content->isVisible());
        QVERIFY(fixture->driver.StepUntil([&] { return !window->isVisible(); }));
        QCOMPARE(*reports, (Reasons { reason, NotificationPopup::ClosedAutomatically }));
        break;
    }
    QCOMPARE(reports->size(), change == FromCallback::ShowAgain ? 2 : 1);
    delete popup;
}

void PopupLifetimeTest::contentGoesAway_data()
{
    QTest::addColumn<ContentGoes>("goes");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<Reasons>("expected");

    const Reasons byUser { NotificationPopup::ClosedByUser };
    const Reasons automatically { NotificationPopup::ClosedAutomatically };
    // Content that closed itself first was the user's doing, as for any content that closes.
    QTest::newRow("deleted on its own close, shown")
        << ContentGoes::DeletedOnItsOwnClose << true << byUser;
    QTest::newRow("deletes itself later, shown")
        << ContentGoes::DeletesItselfLater << true << automatically;
    QTest::newRow("deleted by the host, shown")
        << ContentGoes::DeletedByHost << true << automatically;
    QTest::newRow("deletes itself later, hidden")
        << ContentGoes::DeletesItselfLater << false << Reasons();
    QTest::newRow("deleted by the host, hidden")
        << ContentGoes::DeletedByHost << false << Reasons();
}

// The popup leaves the screen at once, reports at most once, and never touches the content
// again (a use after free under the sanitizers).
void PopupLifetimeTest::contentGoesAway()
{
    QFETCH(ContentGoes, goes);
    QFETCH(bool, shown);
    QFETCH(Reasons, expected);

    PopupUnderTest t(ContentMinimum, goes != ContentGoes::DeletedByHost);
    const QPointer<QWidget> content = t.content;
    const auto& popup = t.popup;
    const QPointer<QWidget> window = t.window;
    const Reasons& reports = t.reasons;
    auto* button = new QPushButton(QStringLiteral("Done"), content);
    connect(button, &QPushButton::clicked, content, &QWidget::close);
    if (goes == ContentGoes::DeletedOnItsOwnClose)
        content->setAttribute(Qt::WA_DeleteOnClose);
    if (shown) {
        popup->SmoothShow();
        fixture->driver.Step(SlideDuration);
        QVERIFY(window->isVisible());
    }

    switch (goes) {
    case ContentGoes::DeletedOnItsOwnClose:
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    case ContentGoes::DeletesItselfLater:
        content->deleteLater();
        break;
    case ContentGoes::DeletedByHost:
        delete content.data();
        QVERIFY(!window->isVisible());
        break;
    }
    TestAnimationDriver::FlushPostedEvents();
    QVERIFY(content.isNull());
    QTRY_COMPARE(reports, expected);
    QVERIFY(!window->isVisible());

    // A popup without content never shows again and reports nothing more.
    popup->SmoothShow();
    fixture->driver.Step(2 * SlideDuration);
    popup->SmoothHide();
    fixture->driver.Step(2 * SlideDuration);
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
        fixture->driver.Step(SlideDuration / 2);
        seen << window->geometry();
        fixture->driver.Step(SlideDuration / 2);
        whileShown();
        seen << window->geometry();
        popup.SmoothHide();
        fixture->driver.Step(SlideDuration / 2);
        seen << window->geometry();
        fixture->driver.Step(SlideDuration / 2 - 20);
        seen << window->geometry();
        fixture->driver.Step(20);
        return seen;
    };
    const QVector<QRect> expected = geometries([] {});
    QCOMPARE(expected.at(2).size(), ContentMinimum);
    QVERIFY(expected.first().isEmpty());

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
