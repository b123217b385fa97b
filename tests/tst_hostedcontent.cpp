// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ContentAction.h"
#include "EventCounter.h"
#include "FakeNotification.h"
#include "FlexibleNotificationWidget.h"
#include "NotificationWidget.h"
#include "PopupConstants.h"
#include "PopupLookup.h"
#include "TestAnimationDriver.h"

#include <Nuvalet/NotificationPopup.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using PopupConstants::SlideDuration;
using Tarkel::Nuvalet::NotificationPopup;
using Tarkel::Nuvalet::Presenter::ContentAction;
using Tarkel::Nuvalet::Presenter::FlexibleNotificationWidget;
using Tarkel::Nuvalet::Presenter::NotificationWidget;

namespace {

// Selects which content widget a test row builds. The helpers below test for Standard and treat
// the other value as flexible, so a third enumerator would silently take the flexible branch in
// all of them.
enum class Content
{
    Standard,
    Flexible,
};

// Ties the flexible widget to its style sheet: MakeContent sets this as the object name and
// initTestCase writes it into the sheet's "#" selector. If the two differed, the rule would not
// match and the widget would not get the 300 x 100 size that the tests compare with.
const QString FlexibleName = QStringLiteral("flexibleContent");
const QSize StandardSize(350, 150);
const QSize FlexibleSize(300, 100); // from the style sheet

// Returns string literals, so the pointer stays valid for as long as a data function passes it to
// addRow's "%s".
const char* NameOf(Content content)
{
    return content == Content::Standard ? "standard" : "flexible";
}

// The content widgets as the presenter's factories build them.
QWidget* MakeContent(
    Content content, std::shared_ptr<FakeNotification> notification, QWidget* parent = nullptr)
{
    // The reference is moved on, so this helper keeps none of its own. The use counts checked by
    // the tests depend on that.
    if (content == Content::Standard)
        return new NotificationWidget(std::move(notification), parent);
    auto* widget = new FlexibleNotificationWidget(std::move(notification), parent);
    // Set before any caller shows the widget, so the name is in place when Qt polishes it and
    // matches the style sheet's selector.
    widget->setObjectName(FlexibleName);
    return widget;
}

// Each widget reads every query once, in the order of its constructor.
QStringList QueriesOf(Content content)
{
    const QString launch = QStringLiteral("GetLaunchButtonText");
    const QString remind = QStringLiteral("GetRemindButtonText");
    // The two widgets differ in which caption they read first: the standard one logs launch before
    // remind, the flexible one remind before launch. The list is compared as a whole, so a swapped
    // or repeated query fails the test.
    return { QStringLiteral("GetTitle"), QStringLiteral("GetInformativeMessage"),
        content == Content::Standard ? launch : remind,
        content == Content::Standard ? remind : launch, QStringLiteral("IsLaunchButtonVisible") };
}

QSize SizeOf(Content content)
{
    return content == Content::Standard ? StandardSize : FlexibleSize;
}

// What the user presses: "body" for the widget's own area, "launch button" (which only
// the standard widget names) or a child's object name.
QWidget* Target(QWidget* content, const QString& target)
{
    if (target == QLatin1String("body"))
        return content;
    if (target == QLatin1String("launch button"))
        return PopupLookup::LaunchButton(content);
    // Looks at direct children only, so a widget of the same name nested deeper is not picked up.
    // A name without a match gives null, which is why callers verify the result before pressing
    // it.
    return content->findChild<QWidget*>(target, Qt::FindDirectChildrenOnly);
}

// A press on the body lands below the children; one on a child at its centre.
QPoint PressPoint(const QWidget* target, const QWidget* content)
{
    // A null point makes QTest press the centre of the target. For the body, the flexible widget
    // at 300 x 100 gives (150, 95). The size must be final by then, so callers ask for the point
    // after showing the parent.
    return target == content ? QPoint(content->width() / 2, content->height() - 5) : QPoint();
}

// Stands for the popup: records every press that the content passes on.
class PressRecorder : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Qt offers a mouse press to the parent when the child ignores it. A count above zero
        // therefore means that the content let a press through to its host.
        ++presses;
        QWidget::mousePressEvent(event);
    }
};

} // namespace

// Lets addColumn and QFETCH carry Content as a column type. The macro specialises a Qt template,
// so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Content)

class TestHostedContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds these slots by name: initTestCase and cleanupTestCase run once around all
    // tests, and a slot ending in _data fills the table for the slot it is named after, which then
    // runs once per row.
    void initTestCase();
    void cleanupTestCase();

    // What both content widgets do on their own.
    void notificationTexts_data();
    void notificationTexts();
    void userActions_data();
    void userActions();
    void actionDestroyingTheWidget_data();
    void actionDestroyingTheWidget();

    // In a popup.
    void userActionSlidesThePopupOut_data();
    void userActionSlidesThePopupOut();
    void hiddenLaunchButtonStaysHidden_data();
    void hiddenLaunchButtonStaysHidden();
    void flexibleContentFillsThePopup();

private:
    // Shared by the popup tests, which move their slides forward with Step() instead of waiting in
    // real time. It lives from initTestCase to cleanupTestCase.
    std::unique_ptr<TestAnimationDriver> driver;
};

// Minimum and maximum are equal in the sheet, which fixes the flexible widget at 300 x 100
// whatever its texts or its parent's size. The numbers have to agree with FlexibleSize.
void TestHostedContent::initTestCase()
{
    driver = std::make_unique<TestAnimationDriver>();
    // The popup takes its size from the content's minimum size, which the flexible
    // widget gets only from a style sheet. The children are spread out as a host would,
    // leaving the bottom edge of the body free.
    qApp->setStyleSheet(QStringLiteral("#%1 { min-width: 300px; max-width: 300px;"
                                       " min-height: 100px; max-height: 100px;"
                                       " qproperty-iconX: 200; qproperty-iconY: 40;"
                                       " qproperty-titleX: 10; qproperty-titleY: 40;"
                                       " qproperty-messageX: 10; qproperty-messageY: 70; }")
                            .arg(FlexibleName));
}

void TestHostedContent::cleanupTestCase()
{
    // The sheet applies to the whole application, so it is cleared here, and the two pieces of
    // setup are undone in the reverse of the order they were made.
    qApp->setStyleSheet(QString());
    driver.reset();
}

// The shown columns hold what the labels must display and differ from the given title and message
// in the long row only. Button captions have no such column, because they are expected back
// unchanged.
void TestHostedContent::notificationTexts_data()
{
    QTest::addColumn<Content>("content");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("launchText");
    QTest::addColumn<QString>("remindText");
    QTest::addColumn<bool>("launchVisible");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QString>("shownMessage");

    // Adds the same four rows for either widget. In the long one, a title of 300 letters is a
    // single word and is cut to 64 plus an ellipsis. The message has 1000 characters: 51 times
    // "word " makes 255, the "w" makes 256, and the ellipsis follows.
    for (const Content content : { Content::Standard, Content::Flexible }) {
        const char* widget = NameOf(content);
        QTest::addRow("%s, texts", widget)
            << content << QStringLiteral("Update ready")
            << QStringLiteral("Version 2 can be installed now.") << QStringLiteral("Install")
            << QStringLiteral("Tomorrow") << true << QStringLiteral("Update ready")
            << QStringLiteral("Version 2 can be installed now.");
        // Empty answers replace the standard form's defaults too.
        QTest::addRow("%s, empty strings", widget) << content << QString() << QString() << QString()
                                                   << QString() << true << QString() << QString();
        QTest::addRow("%s, launch button hidden", widget)
            << content << QStringLiteral("Backup done") << QStringLiteral("Nothing to do.")
            << QStringLiteral("Open") << QStringLiteral("Dismiss") << false
            << QStringLiteral("Backup done") << QStringLiteral("Nothing to do.");
        // Cut to the 256 characters, and words to the 64, a popup can show at most.
        QTest::addRow("%s, long texts", widget)
            << content << QString(300, QLatin1Char('T')) << QStringLiteral("word ").repeated(200)
            << QStringLiteral("Open") << QStringLiteral("Later") << true
            << QString(64, QLatin1Char('T')) + QChar(0x2026)
            << QStringLiteral("word ").repeated(51) + QStringLiteral("w") + QChar(0x2026);
    }
}

// Checks the query log twice, once straight after construction and once after showing, with the
// notification's answers changed in between. An equal log and the old texts together prove that
// the widget works from what it read in its constructor.
void TestHostedContent::notificationTexts()
{
    QFETCH(Content, content);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, launchText);
    QFETCH(QString, remindText);
    QFETCH(bool, launchVisible);
    QFETCH(QString, shownTitle);
    QFETCH(QString, shownMessage);

    auto fake = std::make_shared<FakeNotification>(title, message);
    fake->launchText = launchText;
    fake->remindText = remindText;
    fake->launchVisible = launchVisible;
    const std::unique_ptr<QWidget> widget(MakeContent(content, fake));
    // The widget has not been shown yet, so all five queries must come from construction.
    QCOMPARE(fake->log, QueriesOf(content));

    // What the notification says later is never read.
    fake->title = fake->message = fake->launchText = fake->remindText = QStringLiteral("changed");
    // Flipped rather than set to a fixed value, so that a late read would give the wrong
    // visibility in the rows with a hidden button as well.
    fake->launchVisible = !launchVisible;
    widget->show();
    // Runs what showing has queued, such as layout and painting, so that a query made there would
    // be in the log before it is compared again.
    QCoreApplication::processEvents();

    QCOMPARE(fake->log, QueriesOf(content));
    QCOMPARE(widget->findChild<QLabel*>(QStringLiteral("title"))->text(), shownTitle);
    QCOMPARE(
        widget->findChild<QLabel*>(QStringLiteral("informativeMessage"))->text(), shownMessage);
    const QPushButton* launch = PopupLookup::LaunchButton(widget.get());
    QCOMPARE(launch->text(), launchText);
    // A child counts as visible only when its parents are too, so this check has a meaning only
    // after the widget is shown.
    QCOMPARE(launch->isVisible(), launchVisible);
    const QAbstractButton* remind = PopupLookup::RemindButton(widget.get());
    // The flexible widget's remind button shows only an image; the caption is its tool tip.
    QCOMPARE(content == Content::Flexible ? remind->toolTip() : remind->text(), remindText);
    QVERIFY(remind->isVisible());
    // Whatever the texts, the size stays the one the popup takes.
    QCOMPARE(widget->size(), SizeOf(content));
    QCOMPARE(widget->minimumSize(), SizeOf(content));
}

void TestHostedContent::userActions_data()
{
    QTest::addColumn<Content>("content");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("button"); // Qt::MouseButton
    QTest::addColumn<bool>("withNotification");
    // Holds what the press must add to the notification's log, not the whole log: the
    // constructor's queries are cut off before the comparison.
    QTest::addColumn<QStringList>("actions");

    const QStringList launch { QStringLiteral("Launch") };
    const QStringList remind { QStringLiteral("RemindLater") };
    const QStringList none;
    const int left = Qt::LeftButton;
    const int right = Qt::RightButton;
    const int middle = Qt::MiddleButton;

    for (const Content content : { Content::Standard, Content::Flexible }) {
        const char* widget = NameOf(content);
        QTest::addRow("%s, launch button", widget)
            << content << "launch button" << left << true << launch;
        QTest::addRow("%s, remind button", widget)
            << content << "remindButton" << left << true << remind;
        // Without a notification a left press has nothing to call, but it must still close the
        // widget just as it does with one.
        QTest::addRow("%s, launch button, no notification", widget)
            << content << "launch button" << left << false << none;
        QTest::addRow("%s, remind button, no notification", widget)
            << content << "remindButton" << left << false << none;
    }

    // The flexible widget takes every press on itself, and acts on left ones only.
    const Content flexible = Content::Flexible;
    QTest::newRow("flexible, left on body") << flexible << "body" << left << true << launch;
    QTest::newRow("flexible, left on icon") << flexible << "icon" << left << true << launch;
    QTest::newRow("flexible, left on title") << flexible << "title" << left << true << launch;
    QTest::newRow("flexible, left on message")
        << flexible << "informativeMessage" << left << true << launch;
    QTest::newRow("flexible, right on body") << flexible << "body" << right << true << none;
    QTest::newRow("flexible, middle on body") << flexible << "body" << middle << true << none;
    QTest::newRow("flexible, right on title") << flexible << "title" << right << true << none;
    QTest::newRow("flexible, middle on icon") << flexible << "icon" << middle << true << none;
    // A Qt button ignores presses other than left ones, so these reach the widget behind it. The
    // widget has to take them without acting, or they would go on to the parent.
    QTest::newRow("flexible, right on launch button")
        << flexible << "launch button" << right << true << none;
    QTest::newRow("flexible, middle on remind button")
        << flexible << "remindButton" << middle << true << none;
    QTest::newRow("flexible, left on body, no notification")
        << flexible << "body" << left << false << none;
}

// An action runs while the widget is still shown; the widget closes once it returns.
void TestHostedContent::userActions()
{
    QFETCH(Content, content);
    QFETCH(QString, target);
    QFETCH(int, button);
    const auto mouseButton = Qt::MouseButton(button);
    QFETCH(bool, withNotification);
    QFETCH(QStringList, actions);

    const auto fake = withNotification ? std::make_shared<FakeNotification>() : nullptr;
    PressRecorder parent;
    parent.resize(400, 200);
    // The parent owns the widget. The QPointer turns null if the widget is deleted, which the last
    // check relies on.
    const QPointer<QWidget> widget = MakeContent(content, fake, &parent);
    // Counts the entries logged by the constructor, so that mid(queries) leaves the actions alone.
    // With five queries and one launch, mid(5) is just "Launch".
    const int queries = fake ? fake->log.size() : 0;
    const EventCounter closes(widget, QEvent::Close);
    parent.show();
    QWidget* pressed = Target(widget, target);
    QVERIFY(pressed);

    bool runningInAction = false;
    bool visibleInAction = false;
    if (fake) {
        // Both handlers get the same probe, so it runs whichever action the press triggers. It has
        // to look from inside the action, since by the time the click returns the widget is
        // already closed.
        fake->onLaunch = fake->onRemindLater = [&] {
            runningInAction = ContentAction::IsRunning(widget);
            visibleInAction = widget->isVisible() && closes.Count() == 0;
        };
    }
    QTest::mouseClick(pressed, mouseButton, {}, PressPoint(pressed, widget));

    const bool closed = mouseButton == Qt::LeftButton;
    if (fake) {
        QCOMPARE(fake->log.mid(queries), actions);
        // Both flags start false and are set only by the probe, so in the right and middle button
        // rows they confirm that no action ran.
        QCOMPARE(runningInAction, !actions.isEmpty());
        QCOMPARE(visibleInAction, !actions.isEmpty());
        // One reference is held here and one by the widget. A higher count would mean that
        // something taken for the duration of the action was not released.
        QCOMPARE(fake.use_count(), 2);
    }
    QVERIFY(!ContentAction::IsRunning(widget));
    QCOMPARE(closes.Count(), closed ? 1 : 0);
    QCOMPARE(widget->isHidden(), closed);
    QCOMPARE(parent.presses, 0);
    // Delivers a pending deleteLater() at once. If closing had scheduled the widget's deletion,
    // the pointer would be null in the next line: closing hides the widget and leaves its lifetime
    // to the parent.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(widget);
}

void TestHostedContent::actionDestroyingTheWidget_data()
{
    QTest::addColumn<Content>("content");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("hostKeepsNotification");

    const struct
    {
        Content content;
        const char* target;
        const char* action;
    } presses[] = {
        { Content::Standard, "launch button", "Launch" },
        { Content::Standard, "remindButton", "RemindLater" },
        { Content::Flexible, "launch button", "Launch" },
        { Content::Flexible, "remindButton", "RemindLater" },
        { Content::Flexible, "body", "Launch" },
        { Content::Flexible, "title", "Launch" },
        { Content::Flexible, "icon", "Launch" },
    };
    // Each press gives two rows that differ in who holds the notification, so the seven presses
    // make fourteen.
    for (const auto& press : presses) {
        QTest::addRow("%s, %s", NameOf(press.content), press.target)
            << press.content << press.target << press.action << true;
        // The widget held the last reference: the notification must outlive its own action.
        QTest::addRow("%s, %s, last reference in the widget", NameOf(press.content), press.target)
            << press.content << press.target << press.action << false;
    }
}

// A host may make its presenter replace the popup from inside the action.
void TestHostedContent::actionDestroyingTheWidget()
{
    QFETCH(Content, content);
    QFETCH(QString, target);
    QFETCH(QString, action);
    QFETCH(bool, hostKeepsNotification);

    auto fake = std::make_shared<FakeNotification>();
    // Watches the notification without adding to its use count, so the test can tell when the last
    // owner lets go.
    const std::weak_ptr<FakeNotification> watched = fake;
    PressRecorder parent;
    parent.resize(400, 200);
    QPointer<QWidget> widget = MakeContent(content, fake, &parent);
    // The QPointer is null once the widget is deleted. This copy of the address lets the test
    // still ask afterwards whether an action is marked as running for it, and the test never
    // dereferences it after the deletion.
    const QWidget* const address = widget;
    parent.show();
    QWidget* pressed = Target(widget, target);
    QVERIFY(pressed);
    const QPoint point = PressPoint(pressed, widget);

    // A plain pointer, because the shared one may be reset before the press and another owning
    // copy would spoil the use count.
    FakeNotification* const notification = fake.get();
    const int queries = notification->log.size();
    QStringList log;
    bool aliveAfterDelete = false;
    // The deletion drops the widget's reference while the action is still on the stack. The log is
    // copied here because, in the rows where the widget held the last reference, the notification
    // is gone once the action has finished.
    notification->onLaunch = notification->onRemindLater = [&] {
        delete widget.data();
        aliveAfterDelete = !watched.expired();
        log = notification->log;
    };
    // Comes after the handlers are installed and before the press. From here on the widget is the
    // sole owner in these rows.
    if (!hostKeepsNotification)
        fake.reset();

    if (auto* toolButton = qobject_cast<QToolButton*>(pressed)) {
        // Not a mouse click: QToolButton's release handler writes to the button after
        // clicked() returns, so Qt itself does not survive a tool button deleted from its
        // own click. click() does; the guard under test is the widget's.
        toolButton->click();
    } else if (qobject_cast<QAbstractButton*>(pressed)) {
        QTest::mouseClick(pressed, Qt::LeftButton);
    } else {
        // The widget acts on the press and is gone when this returns, so a mouseClick, which sends
        // its release to the same widget, cannot be used. The release goes to the parent, which
        // still exists.
        QTest::mousePress(pressed, Qt::LeftButton, {}, point);
        QTest::mouseRelease(&parent, Qt::LeftButton);
    }

    QVERIFY(widget.isNull());
    QVERIFY(aliveAfterDelete);
    QCOMPARE(log.mid(queries), QStringList { action });
    // With the host's reference kept, the test's own is the one left. Otherwise the count must
    // drop to 0, which shows that whatever kept the notification alive during its action has let
    // go of it.
    QCOMPARE(watched.use_count(), hostKeepsNotification ? 1 : 0);
    QVERIFY(!ContentAction::IsRunning(address));
    QCOMPARE(parent.presses, 0);
}

void TestHostedContent::userActionSlidesThePopupOut_data()
{
    QTest::addColumn<Content>("content");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QStringList>("actions");

    const QStringList launch { QStringLiteral("Launch") };
    const QStringList remind { QStringLiteral("RemindLater") };
    QTest::newRow("standard, launch") << Content::Standard << "launch button" << 1 << launch;
    QTest::newRow("standard, remind") << Content::Standard << "remindButton" << 1 << remind;
    // The content shows again while the popup slides out, and its buttons still work.
    QTest::newRow("standard, launch twice")
        << Content::Standard << "launch button" << 2 << (launch + launch);
    QTest::newRow("flexible, launch") << Content::Flexible << "launch button" << 1 << launch;
    QTest::newRow("flexible, remind") << Content::Flexible << "remindButton" << 1 << remind;
    QTest::newRow("flexible, left press") << Content::Flexible << "body" << 1 << launch;
    QTest::newRow("flexible, left press twice")
        << Content::Flexible << "body" << 2 << (launch + launch);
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
    // Turns the automatic hiding off, so that the user's press is the sole cause of the close
    // reported below.
    popup->SetAutoHideTimeout(0);
    popup->SmoothShow();
    driver->Step(SlideDuration);
    QWidget* window = widget->window();
    // The content must sit inside a window of its own, not be the window itself. The slides change
    // and hide that outer window, so its visibility is tested separately from the content's.
    QVERIFY(window != widget);
    QCOMPARE(window->size(), widget->minimumSize());
    QVERIFY(widget->isVisible());

    QWidget* pressed = Target(widget, target);
    QVERIFY(pressed);
    // Each pass stops 100 past the middle of the slide-out. Two passes add up to more than a whole
    // slide, so the window is still visible in the second one only if the second click started the
    // slide again.
    for (int click = 0; click < clicks; ++click) {
        QTest::mouseClick(pressed, Qt::LeftButton, {}, PressPoint(pressed, widget));
        // The content stays on screen while the popup slides out; a second click
        // starts the slide-out again.
        driver->Step(SlideDuration / 2 + 100);
        QVERIFY(widget->isVisible());
        QVERIFY(window->isVisible());
        QVERIFY(reports.isEmpty());
    }
    // Together with the step in the loop this makes a full slide plus 100 since the last click,
    // enough for the popup to finish hiding.
    driver->Step(SlideDuration / 2);

    QVERIFY(!window->isVisible());
    // Two clicks run two actions but give a single report, and it arrives when the slide-out has
    // ended, not at the click.
    QCOMPARE(reports, QVector<NotificationPopup::CloseReason> { NotificationPopup::ClosedByUser });
    QCOMPARE(fake->log.mid(queries), actions);
    // Leaves time for two more slides, so that a late second report would be caught.
    driver->Step(2 * SlideDuration);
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
    // Has to be set before the widget is built, since visibility is read in the constructor and
    // not again.
    fake->launchVisible = false;
    QWidget* widget = MakeContent(content, fake);
    const auto popup = std::make_unique<NotificationPopup>(widget, true);
    popup->SmoothShow();
    driver->Step(SlideDuration);

    QVERIFY(widget->isVisible());
    // Showing a parent also shows its children, except those hidden explicitly. The popup's show
    // must therefore not bring the button back, while the remind button appears as usual.
    QVERIFY(!PopupLookup::LaunchButton(widget)->isVisible());
    QVERIFY(PopupLookup::RemindButton(widget)->isVisible());
}

// The style sheet's size becomes the popup's, and the remind button sits in its
// top right corner from the first show on.
void TestHostedContent::flexibleContentFillsThePopup()
{
    QWidget* widget = MakeContent(Content::Flexible, std::make_shared<FakeNotification>());
    const auto popup = std::make_unique<NotificationPopup>(widget, true);
    popup->SmoothShow();
    driver->Step(SlideDuration);

    QCOMPARE(widget->window()->size(), FlexibleSize);
    // The content starts at the window's origin and has its full size, so no margin or frame is
    // left around it.
    QCOMPARE(widget->geometry(), QRect(QPoint(0, 0), FlexibleSize));
    const QAbstractButton* remindButton = PopupLookup::RemindButton(widget);
    QVERIFY(remindButton->isVisible());
    // The expected x follows from the button's own width: one 20 pixels wide would sit at 300 - 20
    // = 280, with y at 0.
    QCOMPARE(remindButton->pos(), QPoint(FlexibleSize.width() - remindButton->width(), 0));
}

// Creates the QApplication that widgets and qApp need, then runs the test class. The moc file is
// included after it because a class with Q_OBJECT declared in a source file needs its generated
// code in the same file.
QTEST_MAIN(TestHostedContent)

#include "tst_hostedcontent.moc"
