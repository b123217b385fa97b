// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "FakeNotification.h"
#include "FlexibleNotificationWidget.h"
#include "NotificationWidget.h"
#include "PopupTestFixture.h"

#include <Nuvalet/NotificationPopup.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>

using Tarkel::Nuvalet::NotificationPopup;
using Tarkel::Nuvalet::Presenter::FlexibleNotificationWidget;
using Tarkel::Nuvalet::Presenter::NotificationWidget;

namespace {

// Checks what a screen reader is told about a popup and its content. The data rows pair a kind of
// content with the name, description, window title and children expected of it; the test builds
// that content, hands it to a popup and reads the result back through Qt's accessibility
// interfaces. A second test follows one label into a popup and out again, to see its role change
// both ways. Both run under one shared fixture, which is reset before each run and checked for
// leftovers after it.
enum class Content
{
    Standard,
    Flexible,
    HostTitled, // a host's own form: its window title says what it is
    HostNamed, // a host's widget with an accessible name, which wins over a window title
    HostLabel, // a Qt widget of a class Qt has an interface of its own for
};

// The widget comes back without a parent, so the caller must give it an owner; contentIsAnAlert()
// passes it to a popup that owns its content.
QWidget* MakeContent(Content content, const QString& title, const QString& message)
{
    auto notification = std::make_shared<FakeNotification>(title, message);
    // These two captions reappear as the button names in the expected children, so a change here
    // must be made there too.
    notification->launchText = QStringLiteral("Install now");
    notification->remindText = QStringLiteral("Remind me later");
    switch (content) {
    case Content::Standard:
        return new NotificationWidget(notification, nullptr);
    case Content::Flexible:
        return new FlexibleNotificationWidget(notification, nullptr);
    case Content::HostTitled:
    // The named widget gets the window title "Form" as a decoy: its row expects "Update available"
    // both as the accessible name and as the popup's window title, which only the accessible name
    // can supply.
    case Content::HostNamed: {
        auto* widget = new QWidget;
        widget->setWindowTitle(content == Content::HostTitled ? title : QStringLiteral("Form"));
        if (content == Content::HostNamed)
            widget->setAccessibleName(title);
        widget->setAccessibleDescription(message);
        return widget;
    }
    // The title goes unused. The label's text is the message, yet its row expects an empty name
    // and description, and the window title "Notification" in their place.
    case Content::HostLabel:
        return new QLabel(message);
    }
    return nullptr;
}

// Qt creates the interface on the first query, caches it and owns it, so callers must not delete
// it.
QAccessibleInterface* InterfaceOf(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// The buttons and texts inside, as "role name", in the order of the accessible tree.
QStringList Children(const QAccessibleInterface* iface)
{
    QStringList children;
    // Looks at direct children only, and passes over other roles silently: an extra child that is
    // neither a button nor a static text does not fail the comparison.
    for (int i = 0; i < iface->childCount(); ++i) {
        const QAccessibleInterface* child = iface->child(i);
        if (child->role() == QAccessible::Button)
            children.append(QStringLiteral("button ") + child->text(QAccessible::Name));
        else if (child->role() == QAccessible::StaticText)
            children.append(QStringLiteral("text ") + child->text(QAccessible::Name));
    }
    return children;
}

} // namespace

// Lets the enum be a column type for addColumn() and QFETCH. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Content)

class TestAccessibleNotification : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void contentIsAnAlert_data();
    void contentIsAnAlert();
    void interfaceFollowsTheContentInAndOut();

private:
    // Lives from initTestCase() to cleanupTestCase(), so that the driver and the warning recorder
    // stay installed across all test functions and data rows.
    std::unique_ptr<PopupTestFixture> fixture;
};

void TestAccessibleNotification::initTestCase()
{
    fixture = std::make_unique<PopupTestFixture>();
}

void TestAccessibleNotification::cleanupTestCase()
{
    fixture.reset();
}

void TestAccessibleNotification::init()
{
    fixture->Init();
}

void TestAccessibleNotification::cleanup()
{
    // The popups are locals of the test functions and are destroyed by now, so a window found here
    // has outlived its popup.
    fixture->VerifyNothingLeft();
}

void TestAccessibleNotification::contentIsAnAlert_data()
{
    QTest::addColumn<Content>("content");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("windowTitle");
    QTest::addColumn<QStringList>("children");

    const QString title = QStringLiteral("Update available");
    const QString message = QStringLiteral("Version 2.4 is ready.");
    // The order counts, as the lists are compared element by element: the standard widget has its
    // remind button before the texts, the flexible one after them.
    const QStringList standardChildren { QStringLiteral("button Remind me later"),
        QStringLiteral("text ") + title, QStringLiteral("text ") + message,
        QStringLiteral("button Install now") };
    QTest::newRow("standard") << Content::Standard << title << message << title << message << title
                              << standardChildren;
    // The remind button shows no caption, but is named after it.
    QTest::newRow("flexible") << Content::Flexible << title << message << title << message << title
                              << QStringList { QStringLiteral("text ") + title,
                                     QStringLiteral("text ") + message,
                                     QStringLiteral("button Remind me later"),
                                     QStringLiteral("button Install now") };
    // Markup goes in, but the plain constants are expected back: "<i>Update</i> available" must be
    // read as "Update available" in the name, the window title and the child text alike.
    QTest::newRow("rich text read as plain")
        << Content::Standard << QStringLiteral("<i>Update</i> available")
        << QStringLiteral("Version <b>2.4</b> is ready.") << title << message << title
        << standardChildren;
    // The host widgets are bare, without child widgets, hence the empty list of children.
    QTest::newRow("host form") << Content::HostTitled << title << message << title << message
                               << title << QStringList();
    QTest::newRow("host widget named")
        << Content::HostNamed << title << message << title << message << title << QStringList();
    // A popup window always says what it is.
    QTest::newRow("nameless host label")
        << Content::HostLabel << QString() << message << QString() << QString()
        << QStringLiteral("Notification") << QStringList();
}

void TestAccessibleNotification::contentIsAnAlert()
{
    QFETCH(Content, content);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, windowTitle);
    QFETCH(QStringList, children);

    QWidget* widget = MakeContent(content, title, message);
    // The popup has to take the content before the interface is queried, since being in a popup is
    // what makes the role an alert.
    NotificationPopup popup(widget, true);
    QAccessibleInterface* iface = InterfaceOf(widget);
    // Stops here on null, as the checks below dereference the interface.
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::AlertMessage);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    QCOMPARE(Children(iface), children);

    popup.SmoothShow();
    // The content's parent is the popup's window, whose title must also be its accessible name.
    QWidget* window = widget->parentWidget();
    QCOMPARE(window->windowTitle(), windowTitle);
    QCOMPARE(InterfaceOf(window)->text(QAccessible::Name), windowTitle);
    // Showing a notification must not take the keyboard focus. Only the window and the content
    // widget itself are asked, not the buttons inside.
    QVERIFY(!window->hasFocus() && !widget->hasFocus());
}

// Qt keeps the first interface made for an object: one made before the widget went into a
// popup, or while it was in one, must not outlive the change.
void TestAccessibleNotification::interfaceFollowsTheContentInAndOut()
{
    QLabel label(QStringLiteral("Backup finished"));
    // This query matters beyond its check: it makes Qt cache an interface for the bare label,
    // which the popup then has to replace.
    QCOMPARE(InterfaceOf(&label)->role(), QAccessible::StaticText);
    {
        // The label is on the stack, so the popup must not own it.
        NotificationPopup popup(&label, false);
        QCOMPARE(InterfaceOf(&label)->role(), QAccessible::AlertMessage);
    }
    // The label must be handed back without a parent; one still held by the window would be
    // deleted along with it.
    QCOMPARE(label.parent(), nullptr);
    QCOMPARE(InterfaceOf(&label)->role(), QAccessible::StaticText);
    // Outside a popup the label's own text is its name again.
    QCOMPARE(InterfaceOf(&label)->text(QAccessible::Name), QStringLiteral("Backup finished"));
}

QTEST_MAIN(TestAccessibleNotification)
#include "tst_accessiblenotification.moc"
