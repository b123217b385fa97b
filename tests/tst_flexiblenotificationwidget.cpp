// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "FakeNotification.h"
#include "FlexibleNotificationWidget.h"
#include "PopupLookup.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using Tarkel::Nuvalet::Presenter::FlexibleNotificationWidget;

namespace {

// The object name a host gives the widget, for its style sheet's ID selector.
const QString Name = QStringLiteral("flexibleContent");

// The children as a style sheet addresses them; the launch button only by its type.
struct Children
{
    // The lookups run once, here, so the widget must already have its children, and the pointers
    // last no longer than they do. A child that is not found leaves a null pointer, which
    // construction() checks for. The null name given for the launch button matches any object
    // name, so its type alone decides; the remind button is a QToolButton and cannot be taken for
    // it.
    explicit Children(const QWidget* widget)
        : icon(Find<QWidget>(widget, "icon"))
        , title(Find<QLabel>(widget, "title"))
        , informativeMessage(Find<QLabel>(widget, "informativeMessage"))
        , remindButton(Find<QToolButton>(widget, "remindButton"))
        , launchButton(widget->findChild<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
    { }

    template <typename T>
    static T* Find(const QWidget* widget, const char* name)
    {
        // Direct children only: a widget of the same name deeper in the tree must not count as one
        // of the five.
        return widget->findChild<T*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    }

    // Returns null for a name that no child has. The pointers must not be null, as each child up
    // to the match is dereferenced.
    QWidget* Named(const QString& name) const
    {
        for (QWidget* child : All()) {
            if (child->objectName() == name)
                return child;
        }
        return nullptr;
    }

    // The order matters to the callers: the style change test skips index 0 because it is the
    // icon, and an index into this list is also used on the list from Geometries().
    QVector<QWidget*> All() const
    {
        return { icon, title, informativeMessage, remindButton, launchButton };
    }

    // A snapshot in the order of All(), in the widget's coordinates. Comparing two of them checks
    // the place and size of all the children at once.
    QVector<QRect> Geometries() const
    {
        QVector<QRect> geometries;
        for (const QWidget* child : All())
            geometries.append(child->geometry());
        return geometries;
    }

    QWidget* const icon;
    QLabel* const title;
    QLabel* const informativeMessage;
    QToolButton* const remindButton;
    QPushButton* const launchButton;
};

// Spreads the children out inside a 360 x 160 body.
void SpreadOut(FlexibleNotificationWidget* widget)
{
    // Only the icon, the title and the message have position properties. The launch button stays
    // where it is unless a test moves it, and the remind button's place follows from the widget's
    // width.
    widget->resize(360, 160);
    widget->SetIconX(250);
    widget->SetIconY(60);
    widget->SetTitleX(10);
    widget->SetTitleY(40);
    widget->SetMessageX(10);
    widget->SetMessageY(70);
}

// The size a child should take: its hint, raised to the minimum and then cut to the maximum, width
// and height each on their own. A hint of 40 x 60 with a minimum of 70 x 50 gives 70 x 60 if the
// maximum allows it.
QSize Fitted(const QWidget* child)
{
    return child->sizeHint().expandedTo(child->minimumSize()).boundedTo(child->maximumSize());
}

} // namespace

// Tests the widget alone, without a popup around it. Style sheets are set on the whole application
// and before or after the widget is built, depending on which moment a test is about.
class TestFlexibleNotificationWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void construction();
    void withoutNotification();
    void styleSheetPlacesAndSizes_data();
    void styleSheetPlacesAndSizes();
    void propertyMovesOnlyItsChild_data();
    void propertyMovesOnlyItsChild();
    void remindButtonFollowsTheRightEdge();
    void styleChangeResizesChildrenInPlace_data();
    void styleChangeResizesChildrenInPlace();
};

void TestFlexibleNotificationWidget::cleanup()
{
    // QTest calls this after each test function and each data row, failed ones included, so a
    // style sheet set by one row cannot reach the next.
    qApp->setStyleSheet(QString());
}

void TestFlexibleNotificationWidget::construction()
{
    FlexibleNotificationWidget widget(std::make_shared<FakeNotification>(), nullptr);
    const Children children(&widget);

    QCOMPARE(widget.metaObject()->className(), PopupLookup::FlexibleContentClass);
    // Compares addresses of meta-objects, so it holds only for a direct subclass of QFrame.
    QCOMPARE(widget.metaObject()->superClass(), &QFrame::staticMetaObject);
    QVERIFY(children.icon);
    // An exact match of type: a subclass with its own meta-object would fail here, though the
    // lookup by QWidget would still find it.
    QCOMPARE(children.icon->metaObject(), &QWidget::staticMetaObject);
    QVERIFY(children.title);
    QVERIFY(children.informativeMessage);
    QVERIFY(children.remindButton);
    QVERIFY(children.launchButton);
    QCOMPARE(children.launchButton->objectName(), QString());
    // The remind caption is the button's tool tip: the button shows the style sheet's image.
    QCOMPARE(children.remindButton->text(), QString());

    // Reading by name goes through the meta-object, the same way a style sheet's qproperty rules
    // reach a property, so a missing declaration fails here as well.
    for (const char* property : { "iconX", "iconY", "titleX", "titleY", "messageX", "messageY" }) {
        QCOMPARE(widget.property(property), QVariant(0));
    }
    for (const QWidget* child : children.All())
        QCOMPARE(child->pos(), QPoint(0, 0));

    // The properties have no storage of their own: they read where the children are.
    children.title->move(7, 9);
    // Both coordinates may lie outside the widget; the getters must return them unclamped.
    children.icon->move(-3, 200);
    QCOMPARE(widget.GetTitleX(), 7);
    QCOMPARE(widget.GetTitleY(), 9);
    QCOMPARE(widget.GetIconX(), -3);
    QCOMPARE(widget.GetIconY(), 200);

    // Without a style sheet nothing gives the widget a size of its own.
    widget.show();
    // Checked after the show because that is when a widget is polished and a style sheet's sizes
    // would arrive.
    QCOMPARE(widget.minimumSize(), QSize(0, 0));
}

void TestFlexibleNotificationWidget::withoutNotification()
{
    // A null notification is a valid argument: the texts stay empty, and the launch button shows,
    // since there is nothing to ask whether to hide it.
    FlexibleNotificationWidget widget(nullptr, nullptr);
    const Children children(&widget);
    widget.show();

    QCOMPARE(children.title->text(), QString());
    QCOMPARE(children.informativeMessage->text(), QString());
    QCOMPARE(children.launchButton->text(), QString());
    QCOMPARE(children.remindButton->toolTip(), QString());
    QVERIFY(children.launchButton->isVisible());
}

void TestFlexibleNotificationWidget::styleSheetPlacesAndSizes_data()
{
    QTest::addColumn<QString>("sizeRules");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");

    QTest::newRow("fixed size") << "min-width: 300px; max-width: 300px;"
                                   " min-height: 120px; max-height: 120px;"
                                << QSize(300, 120) << QSize(300, 120);
    // QWIDGETSIZE_MAX is Qt's default maximum, so this row expects the maximum to be left as it
    // was.
    QTest::newRow("minimum size only") << "min-width: 260px; min-height: 90px;" << QSize(260, 90)
                                       << QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void TestFlexibleNotificationWidget::styleSheetPlacesAndSizes()
{
    QFETCH(QString, sizeRules);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);

    // The two-argument arg() fills %1 and %2 in one pass, so nothing inside the inserted rules is
    // taken for a placeholder.
    qApp->setStyleSheet(QStringLiteral("#%1 { qproperty-iconX: 4; qproperty-iconY: 6;"
                                       " qproperty-titleX: 52; qproperty-titleY: 8;"
                                       " qproperty-messageX: 54; qproperty-messageY: 40; %2 }")
                            .arg(Name, sizeRules));
    FlexibleNotificationWidget widget(std::make_shared<FakeNotification>(), nullptr);
    // The ID selector matches the object name, so the name has to be set before the show polishes
    // the widget.
    widget.setObjectName(Name);
    const Children children(&widget);
    // The style sheet is already in force, but the properties keep their initial zeros until the
    // widget is polished.
    QCOMPARE(widget.GetTitleX(), 0);
    QCOMPARE(widget.GetMessageY(), 0);

    widget.show();

    QCOMPARE(children.icon->pos(), QPoint(4, 6));
    QCOMPARE(children.title->pos(), QPoint(52, 8));
    QCOMPARE(children.informativeMessage->pos(), QPoint(54, 40));
    QCOMPARE(children.launchButton->pos(), QPoint(0, 0));
    QCOMPARE(widget.minimumSize(), minimum);
    QCOMPARE(widget.maximumSize(), maximum);
    // A range, because the row with only a minimum leaves the actual size open.
    QVERIFY(widget.width() >= minimum.width() && widget.width() <= maximum.width());
    QVERIFY(widget.height() >= minimum.height() && widget.height() <= maximum.height());
    // The button's right edge meets the widget's: at a width of 300, a button 24 px wide would
    // stand at x = 276.
    QCOMPARE(
        children.remindButton->pos(), QPoint(widget.width() - children.remindButton->width(), 0));

    widget.resize(420, 180);
    // In the fixed size row the maximum holds the widget at 300 x 120; in the other it really
    // becomes 420 x 180. The remind button must fit the width either way.
    QCOMPARE(widget.size(), QSize(420, 180).boundedTo(maximum));
    QCOMPARE(
        children.remindButton->pos(), QPoint(widget.width() - children.remindButton->width(), 0));
    // A resize must leave the places from the style sheet alone.
    QCOMPARE(children.title->pos(), QPoint(52, 8));
}

void TestFlexibleNotificationWidget::propertyMovesOnlyItsChild_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("child");
    QTest::addColumn<int>("value");
    QTest::addColumn<QPoint>("position");

    // Children start at icon (1, 2), title (3, 4), message (5, 6).
    QTest::newRow("iconX") << QByteArray("iconX") << "icon" << 17 << QPoint(17, 2);
    QTest::newRow("iconY, negative") << QByteArray("iconY") << "icon" << -12 << QPoint(1, -12);
    QTest::newRow("titleX") << QByteArray("titleX") << "title" << 15 << QPoint(15, 4);
    QTest::newRow("titleY") << QByteArray("titleY") << "title" << 40 << QPoint(3, 40);
    QTest::newRow("messageX, beyond the widget")
        << QByteArray("messageX") << "informativeMessage" << 5000 << QPoint(5000, 6);
    QTest::newRow("messageY") << QByteArray("messageY") << "informativeMessage" << 40
                              << QPoint(5, 40);
}

void TestFlexibleNotificationWidget::propertyMovesOnlyItsChild()
{
    QFETCH(QByteArray, property);
    QFETCH(QString, child);
    QFETCH(int, value);
    QFETCH(QPoint, position);

    FlexibleNotificationWidget widget(std::make_shared<FakeNotification>(), nullptr);
    // The widget is never shown in this test, so no resize event moves the remind button between
    // the two snapshots.
    widget.resize(200, 100);
    const Children children(&widget);
    children.icon->move(1, 2);
    children.title->move(3, 4);
    children.informativeMessage->move(5, 6);
    QWidget* moved = children.Named(child);
    QVERIFY(moved);
    QVector<QRect> expected = children.Geometries();
    // moveTopLeft() keeps the size, so the expected list differs from the starting one in a single
    // position.
    expected[children.All().indexOf(moved)].moveTopLeft(position);

    // setProperty() returns false for a name the class does not declare and would merely add a
    // dynamic property, so the result has to be checked.
    QVERIFY(widget.setProperty(property.constData(), value));

    QCOMPARE(children.Geometries(), expected);
    QCOMPARE(widget.property(property.constData()), QVariant(value));
    // Even a child placed at x = 5000 must not make the widget grow.
    QCOMPARE(widget.size(), QSize(200, 100));
}

void TestFlexibleNotificationWidget::remindButtonFollowsTheRightEdge()
{
    FlexibleNotificationWidget widget(std::make_shared<FakeNotification>(), nullptr);
    const Children children(&widget);
    // Taken before the show, so the final comparison covers the first show as well as the resizes.
    const QVector<QRect> others { children.icon->geometry(), children.title->geometry(),
        children.informativeMessage->geometry(), children.launchButton->geometry() };

    widget.show(); // a hidden widget gets its resize events only when shown
    // The widths go up and then down, so the button has to move in both directions.
    for (const int width : { 200, 333, 90 }) {
        widget.resize(width, 80);
        QCOMPARE(children.remindButton->pos(), QPoint(width - children.remindButton->width(), 0));
    }
    QCOMPARE((QVector<QRect> { children.icon->geometry(), children.title->geometry(),
                 children.informativeMessage->geometry(), children.launchButton->geometry() }),
        others);
}

void TestFlexibleNotificationWidget::styleChangeResizesChildrenInPlace_data()
{
    QTest::addColumn<QString>("initialStyleSheet");

    // Qt replaces the style of every widget, or repolishes the widgets it has rules for.
    QTest::newRow("first style sheet") << QString();
    // A colour has no influence on size hints, so the sizes recorded later are changed by the
    // second style sheet alone.
    QTest::newRow("changed style sheet") << QStringLiteral("#%1 { color: navy; }").arg(Name);
}

// A style sheet taking effect while the widget is shown: the children take their new
// size hints where they are, and the remind button returns to the edge only on a resize.
void TestFlexibleNotificationWidget::styleChangeResizesChildrenInPlace()
{
    QFETCH(QString, initialStyleSheet);

    qApp->setStyleSheet(initialStyleSheet);
    FlexibleNotificationWidget widget(std::make_shared<FakeNotification>(), nullptr);
    widget.setObjectName(Name);
    const Children children(&widget);
    SpreadOut(&widget);
    // There is no position property for the launch button, so it is moved directly.
    children.launchButton->move(10, 100);
    widget.show();
    // Lets the events of the first show run out before the starting places and sizes are recorded.
    QCoreApplication::processEvents();
    QVector<QPoint> positions;
    QVector<QSize> sizes;
    for (const QWidget* child : children.All()) {
        positions.append(child->pos());
        sizes.append(child->size());
    }

    // The fonts change the hints of the labels and the launch button, while the remind button
    // grows through its minimum size.
    qApp->setStyleSheet(QStringLiteral("#%1 QLabel { font-size: 40px; }"
                                       " #%1 QPushButton { font-size: 30px; }"
                                       " #%1 #remindButton { min-width: 70px; min-height: 50px; }")
                            .arg(Name));
    QCoreApplication::processEvents();

    for (int i = 1; i < children.All().size(); ++i) { // the empty icon has no size hint
        const QWidget* child = children.All().at(i);
        const QByteArray name
            = child->metaObject()->className() + (' ' + child->objectName().toUtf8());
        // The size must have changed at all; without this, the next check could pass on a style
        // sheet that had no effect.
        QVERIFY2(child->size() != sizes.at(i), name.constData());
        QVERIFY2(child->size() == Fitted(child), name.constData());
        // A child grows from its top left corner. This includes the remind button, whose right
        // edge therefore need not meet the widget's until the resize below.
        QVERIFY2(child->pos() == positions.at(i), name.constData());
    }
    QCOMPARE(children.icon->pos(), positions.first());

    // The width has to change, as a resize to the current size sends no resize event.
    widget.resize(widget.width() + 20, widget.height());
    QCOMPARE(
        children.remindButton->pos(), QPoint(widget.width() - children.remindButton->width(), 0));
}

QTEST_MAIN(TestFlexibleNotificationWidget)

#include "tst_flexiblenotificationwidget.moc"
