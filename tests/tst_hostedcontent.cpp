// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "FakeNotification.h"
#include "FlexibleNotificationWidget.h"
#include "NotificationWidget.h"
#include "TestAnimationDriver.h"

#include <Nuvalet/NotificationPopup.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <memory>

using Tarkel::Nuvalet::NotificationPopup;
using Tarkel::Nuvalet::Presenter::FlexibleNotificationWidget;
using Tarkel::Nuvalet::Presenter::NotificationWidget;

namespace {

enum class Content
{
    Standard,
    Flexible,
};

const QString FlexibleName = QStringLiteral("flexibleContent");

// The content widgets as the presenter's factories build them.
QWidget* MakeContent(Content content, std::shared_ptr<FakeNotification> notification)
{
    if (content == Content::Standard)
        return new NotificationWidget(std::move(notification), nullptr);
    auto* widget = new FlexibleNotificationWidget(std::move(notification), nullptr);
    widget->setObjectName(FlexibleName);
    return widget;
}

QPushButton* LaunchButton(QWidget* content)
{
    return content->findChild<QPushButton*>(
        content->inherits("Tarkel::Nuvalet::Presenter::NotificationWidget")
            ? QStringLiteral("launchButton")
            : QString(),
        Qt::FindDirectChildrenOnly);
}

} // namespace

Q_DECLARE_METATYPE(Content)

class TestHostedContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void userActionSlidesThePopupOut_data();
    void userActionSlidesThePopupOut();
    void hiddenLaunchButtonStaysHidden_data();
    void hiddenLaunchButtonStaysHidden();
    void flexibleContentFillsThePopup();

private:
    std::unique_ptr<TestAnimationDriver> driver;
};

void TestHostedContent::initTestCase()
{
    driver = std::make_unique<TestAnimationDriver>();
    // The popup takes its size from the content's minimum size, which the flexible
    // widget gets only from a style sheet.
    qApp->setStyleSheet(QStringLiteral("#%1 { min-width: 300px; max-width: 300px;"
                                       " min-height: 100px; max-height: 100px; }")
                            .arg(FlexibleName));
}

void TestHostedContent::cleanupTestCase()
{
    qApp->setStyleSheet(QString());
    driver.reset();
}

void TestHostedContent::userActionSlidesThePopupOut_data()
{
    QTest::addColumn<Content>("content");
    QTest::addColumn<QString>("target"); // object name; empty for the body
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QStringList>("actions");

    const QStringList launch { QStringLiteral("Launch") };
    const QStringList remind { QStringLiteral("RemindLater") };
    QTest::newRow("standard, launch") << Content::Standard << "launchButton" << 1 << launch;
    QTest::newRow("standard, remind") << Content::Standard << "remindButton" << 1 << remind;
    // The content shows again while the popup slides out, and its buttons still work.
    QTest::newRow("standard, launch twice")
        << Content::Standard << "launchButton" << 2 << (launch + launch);
    QTest::newRow("flexible, launch") << Content::Flexible << "launch button" << 1 << launch;
    QTest::newRow("flexible, remind") << Content::Flexible << "remindButton" << 1 << remind;
    QTest::newRow("flexible, left press") << Content::Flexible << "" << 1 << launch;
    QTest::newRow("flexible, left press twice")
        << Content::Flexible << "" << 2 << (launch + launch);
}

void TestHostedContent::userActionSlidesThePopupOut()
{
    QFETCH(Content, content);
    QFETCH(QString, target);
    QFETCH(int, clicks);
    QFETCH(QStringList, actions);

    const auto fake = std::make_shared<FakeNotification>();
    QWidget* widget = MakeContent(content, fake);
    const int queries = fake->log.size();
    const auto popup = std::make_unique<NotificationPopup>(widget, true);
    QVector<NotificationPopup::CloseReason> reports;
    popup->SetOnClosedCallback([&](NotificationPopup::CloseReason reason) { reports << reason; });
    popup->SetAutoHideTimeout(0);
    popup->SmoothShow();
    driver->Step(1000);
    QWidget* window = widget->window();
    QVERIFY(window != widget);
    QCOMPARE(window->size(), widget->minimumSize());
    QVERIFY(widget->isVisible());

    QWidget* pressed = target.isEmpty() ? widget
        : target == QLatin1String("launch button")
        ? LaunchButton(widget)
        : widget->findChild<QWidget*>(target, Qt::FindDirectChildrenOnly);
    QVERIFY(pressed);
    const QPoint point
        = target.isEmpty() ? QPoint(widget->width() / 2, widget->height() - 5) : QPoint();
    for (int click = 0; click < clicks; ++click) {
        QTest::mouseClick(pressed, Qt::LeftButton, {}, point);
        // The content stays on screen while the popup slides out; a second click
        // starts the slide-out again.
        driver->Step(600);
        QVERIFY(widget->isVisible());
        QVERIFY(window->isVisible());
        QVERIFY(reports.isEmpty());
    }
    driver->Step(500);

    QVERIFY(!window->isVisible());
    QCOMPARE(reports, QVector<NotificationPopup::CloseReason> { NotificationPopup::ClosedByUser });
    QCOMPARE(fake->log.mid(queries), actions);
    driver->Step(2000);
    QCOMPARE(reports.size(), 1);
}

void TestHostedContent::hiddenLaunchButtonStaysHidden_data()
{
    QTest::addColumn<Content>("content");

    QTest::newRow("standard") << Content::Standard;
    QTest::newRow("flexible") << Content::Flexible;
}

void TestHostedContent::hiddenLaunchButtonStaysHidden()
{
    QFETCH(Content, content);

    const auto fake = std::make_shared<FakeNotification>();
    fake->launchVisible = false;
    QWidget* widget = MakeContent(content, fake);
    const auto popup = std::make_unique<NotificationPopup>(widget, true);
    popup->SmoothShow();
    driver->Step(1000);

    QVERIFY(widget->isVisible());
    QVERIFY(!LaunchButton(widget)->isVisible());
    QVERIFY(widget->findChild<QWidget*>(QStringLiteral("remindButton"))->isVisible());
}

// The style sheet's size becomes the popup's, and the remind button sits in its
// top right corner from the first show on.
void TestHostedContent::flexibleContentFillsThePopup()
{
    QWidget* widget = MakeContent(Content::Flexible, std::make_shared<FakeNotification>());
    const auto popup = std::make_unique<NotificationPopup>(widget, true);
    popup->SmoothShow();
    driver->Step(1000);

    QCOMPARE(widget->window()->size(), QSize(300, 100));
    QCOMPARE(widget->geometry(), QRect(0, 0, 300, 100));
    const auto* remindButton = widget->findChild<QWidget*>(QStringLiteral("remindButton"));
    QVERIFY(remindButton->isVisible());
    QCOMPARE(remindButton->pos(), QPoint(300 - remindButton->width(), 0));
}

QTEST_MAIN(TestHostedContent)

#include "tst_hostedcontent.moc"
