// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ContentAction.h"
#include "FakeNotification.h"
#include "NotificationWidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <memory>

using Tarkel::Nuvalet::Presenter::ContentAction;
using Tarkel::Nuvalet::Presenter::NotificationWidget;

namespace {

// Answers every lookup with a marked source text and remembers what was looked up.
class RecordingTranslator : public QTranslator
{
public:
    struct Lookup
    {
        QByteArray context;
        QString sourceText;
        bool disambiguated;
        int n;
    };

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
        int n) const override
    {
        const QString source = QString::fromUtf8(sourceText);
        lookups.append({ QByteArray(context), source, disambiguation != nullptr, n });
        return QLatin1Char('<') + source + QLatin1Char('>');
    }

    // An empty translator would not make QCoreApplication send LanguageChange.
    bool isEmpty() const override { return false; }

    QVector<Lookup> LookupsIn(const char* context) const
    {
        QVector<Lookup> result;
        for (const Lookup& lookup : lookups) {
            if (lookup.context == context)
                result.append(lookup);
        }
        return result;
    }

    mutable QVector<Lookup> lookups;
};

class InstalledTranslator
{
public:
    InstalledTranslator() { QCoreApplication::installTranslator(&translator); }
    ~InstalledTranslator() { QCoreApplication::removeTranslator(&translator); }
    InstalledTranslator(const InstalledTranslator&) = delete;
    InstalledTranslator& operator=(const InstalledTranslator&) = delete;

    RecordingTranslator translator;
};

class EventCounter : public QObject
{
public:
    EventCounter(QObject* watched, QEvent::Type type)
        : type(type)
    {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type)
            ++count;
        return false;
    }

    const QEvent::Type type;
    int count = 0;
};

// The form's children, found the way a style sheet or a test sees them: by object name.
struct Form
{
    explicit Form(const QWidget* widget)
        : title(Find<QLabel>(widget, "title"))
        , informativeMessage(Find<QLabel>(widget, "informativeMessage"))
        , remindButton(Find<QPushButton>(widget, "remindButton"))
        , launchButton(Find<QPushButton>(widget, "launchButton"))
    { }

    template <typename T>
    static T* Find(const QWidget* widget, const char* name)
    {
        return widget->findChild<T*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    }

    QPushButton* Button(const QString& name) const
    {
        return name == QLatin1String("launchButton") ? launchButton : remindButton;
    }

    QLabel* const title;
    QLabel* const informativeMessage;
    QPushButton* const remindButton;
    QPushButton* const launchButton;
};

const QStringList Queries {
    QStringLiteral("GetTitle"),
    QStringLiteral("GetInformativeMessage"),
    QStringLiteral("GetLaunchButtonText"),
    QStringLiteral("GetRemindButtonText"),
    QStringLiteral("IsLaunchButtonVisible"),
};

} // namespace

class TestNotificationWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void form();
    void formCells_data();
    void formCells();
    void formTextsAreTranslatedOnceInTheirContext();
    void notificationTexts_data();
    void notificationTexts();
    void clicks_data();
    void clicks();
    void actionDestroyingTheWidget_data();
    void actionDestroyingTheWidget();
    void nestedActions();
};

void TestNotificationWidget::form()
{
    NotificationWidget widget(std::make_shared<FakeNotification>(), nullptr);
    const Form form(&widget);

    QCOMPARE(widget.metaObject()->className(), "Tarkel::Nuvalet::Presenter::NotificationWidget");
    QCOMPARE(widget.metaObject()->superClass(), &QFrame::staticMetaObject);
    QCOMPARE(widget.objectName(), QStringLiteral("NotificationWidget"));
    QCOMPARE(widget.size(), QSize(350, 150));
    QCOMPARE(widget.minimumSize(), QSize(350, 150));
    QCOMPARE(widget.sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(widget.sizePolicy().verticalPolicy(), QSizePolicy::Minimum);

    auto* grid = qobject_cast<QGridLayout*>(widget.layout());
    QVERIFY(grid);
    QCOMPARE(grid->objectName(), QStringLiteral("gridLayout"));
    QCOMPARE(grid->count(), 4);

    QVERIFY(form.informativeMessage);
    QVERIFY(form.informativeMessage->wordWrap());
    QVERIFY(!form.title->wordWrap());
    QVERIFY(form.launchButton->autoDefault());
    QVERIFY(!form.remindButton->autoDefault());
}

void TestNotificationWidget::formCells_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QRect>("cell"); // column, row, column span, row span
    QTest::addColumn<QSizePolicy>("sizePolicy");

    const QSizePolicy label(QSizePolicy::Preferred, QSizePolicy::Preferred, QSizePolicy::Label);
    const QSizePolicy button(QSizePolicy::Minimum, QSizePolicy::Expanding);
    QTest::newRow("title") << "title" << QByteArray("QLabel") << QRect(0, 0, 2, 1) << label;
    QTest::newRow("informativeMessage")
        << "informativeMessage" << QByteArray("QLabel") << QRect(0, 1, 2, 1) << label;
    QTest::newRow("remindButton") << "remindButton" << QByteArray("QPushButton")
                                  << QRect(0, 2, 1, 1) << button;
    QTest::newRow("launchButton") << "launchButton" << QByteArray("QPushButton")
                                  << QRect(1, 2, 1, 1) << button;
}

void TestNotificationWidget::formCells()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, className);
    QFETCH(QRect, cell);
    QFETCH(QSizePolicy, sizePolicy);

    NotificationWidget widget(std::make_shared<FakeNotification>(), nullptr);
    auto* grid = qobject_cast<QGridLayout*>(widget.layout());
    QVERIFY(grid);
    auto* child = widget.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(child);
    QCOMPARE(child->metaObject()->className(), className.constData());

    const int index = grid->indexOf(child);
    QVERIFY(index >= 0);
    int row = -1;
    int column = -1;
    int rowSpan = -1;
    int columnSpan = -1;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QRect(column, row, columnSpan, rowSpan), cell);
    QCOMPARE(grid->itemAt(index)->alignment(), Qt::Alignment());

    QCOMPARE(child->sizePolicy().horizontalPolicy(), sizePolicy.horizontalPolicy());
    QCOMPARE(child->sizePolicy().verticalPolicy(), sizePolicy.verticalPolicy());
    QCOMPARE(child->sizePolicy().horizontalStretch(), 0);
    QCOMPARE(child->sizePolicy().verticalStretch(), 0);
}

// An empty notification leaves the form's own texts, so they show what the form asks for.
void TestNotificationWidget::formTextsAreTranslatedOnceInTheirContext()
{
    const InstalledTranslator first;
    NotificationWidget widget(nullptr, nullptr);
    const Form form(&widget);

    QStringList sourceTexts;
    for (const auto& lookup : first.translator.LookupsIn("NotificationWidget")) {
        sourceTexts.append(lookup.sourceText);
        QVERIFY(!lookup.disambiguated);
        QCOMPARE(lookup.n, -1);
    }
    QCOMPARE(sourceTexts,
        (QStringList { QStringLiteral("Frame"), QStringLiteral("Remind later"),
            QStringLiteral("Title"), QStringLiteral("Launch") }));
    QCOMPARE(widget.windowTitle(), QStringLiteral("<Frame>"));
    QCOMPARE(form.title->text(), QStringLiteral("<Title>"));
    QCOMPARE(form.informativeMessage->text(), QString());
    QCOMPARE(form.remindButton->text(), QStringLiteral("<Remind later>"));
    QCOMPARE(form.launchButton->text(), QStringLiteral("<Launch>"));
    QVERIFY(!form.launchButton->isHidden());

    // A language change afterwards reaches the widget but changes none of its texts.
    const EventCounter languageChanges(&widget, QEvent::LanguageChange);
    {
        const InstalledTranslator second;
        QCoreApplication::processEvents();
        QVERIFY(languageChanges.count > 0);
        QVERIFY(second.translator.LookupsIn("NotificationWidget").isEmpty());
    }
    QCoreApplication::processEvents();
    QCOMPARE(widget.windowTitle(), QStringLiteral("<Frame>"));
    QCOMPARE(form.title->text(), QStringLiteral("<Title>"));
    QCOMPARE(form.launchButton->text(), QStringLiteral("<Launch>"));
}

void TestNotificationWidget::notificationTexts_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("launchText");
    QTest::addColumn<QString>("remindText");
    QTest::addColumn<bool>("launchVisible");

    QTest::newRow("texts") << "Update ready"
                           << "Version 2 can be installed now."
                           << "Install"
                           << "Tomorrow" << true;
    // Empty answers replace the form's defaults too.
    QTest::newRow("empty strings") << ""
                                   << ""
                                   << ""
                                   << "" << true;
    QTest::newRow("launch button hidden") << "Backup done"
                                          << "Nothing to do."
                                          << "Open"
                                          << "Dismiss" << false;
    QTest::newRow("long texts") << QString(300, QLatin1Char('T'))
                                << QStringLiteral("word ").repeated(200) << "Open"
                                << "Later" << true;
}

void TestNotificationWidget::notificationTexts()
{
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, launchText);
    QFETCH(QString, remindText);
    QFETCH(bool, launchVisible);

    auto fake = std::make_shared<FakeNotification>(title, message);
    fake->launchText = launchText;
    fake->remindText = remindText;
    fake->launchVisible = launchVisible;
    NotificationWidget widget(fake, nullptr);
    const Form form(&widget);

    QCOMPARE(fake->calls.title, 1);
    QCOMPARE(fake->calls.informativeMessage, 1);
    QCOMPARE(fake->calls.launchButtonText, 1);
    QCOMPARE(fake->calls.remindButtonText, 1);
    QCOMPARE(fake->calls.launchButtonVisible, 1);
    QCOMPARE(fake->log.size(), 5);

    // What the notification says later is never read.
    fake->title = fake->message = fake->launchText = fake->remindText = QStringLiteral("changed");
    fake->launchVisible = !launchVisible;
    widget.show();
    QCoreApplication::processEvents();

    QCOMPARE(fake->log.size(), 5);
    QCOMPARE(form.title->text(), title);
    QCOMPARE(form.informativeMessage->text(), message);
    QCOMPARE(form.launchButton->text(), launchText);
    QCOMPARE(form.remindButton->text(), remindText);
    QCOMPARE(form.launchButton->isVisible(), launchVisible);
    QVERIFY(form.remindButton->isVisible());
    QCOMPARE(widget.size(), QSize(350, 150));
    QCOMPARE(widget.minimumSize(), QSize(350, 150));
}

void TestNotificationWidget::clicks_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("withNotification");
    QTest::addColumn<QStringList>("actions");

    QTest::newRow("launch") << "launchButton" << true << QStringList { QStringLiteral("Launch") };
    QTest::newRow("remind") << "remindButton" << true
                            << QStringList { QStringLiteral("RemindLater") };
    QTest::newRow("launch, no notification") << "launchButton" << false << QStringList();
    QTest::newRow("remind, no notification") << "remindButton" << false << QStringList();
}

void TestNotificationWidget::clicks()
{
    QFETCH(QString, button);
    QFETCH(bool, withNotification);
    QFETCH(QStringList, actions);

    const auto fake = withNotification ? std::make_shared<FakeNotification>() : nullptr;
    QPointer<NotificationWidget> widget = new NotificationWidget(fake, nullptr);
    const std::unique_ptr<QWidget> owner(widget.data());
    const EventCounter closes(widget, QEvent::Close);
    widget->show();

    bool runningInAction = false;
    bool visibleInAction = false;
    if (fake) {
        fake->onLaunch = fake->onRemindLater = [&] {
            runningInAction = ContentAction::IsRunning(widget);
            visibleInAction = widget->isVisible() && closes.count == 0;
        };
    }
    QTest::mouseClick(Form(widget).Button(button), Qt::LeftButton);

    if (fake) {
        QCOMPARE(fake->log.mid(Queries.size()), actions);
        QVERIFY(runningInAction);
        QVERIFY(visibleInAction);
        QCOMPARE(fake.use_count(), 2);
    }
    QVERIFY(!ContentAction::IsRunning(widget));
    QCOMPARE(closes.count, 1);
    QVERIFY(widget->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(widget);
}

void TestNotificationWidget::actionDestroyingTheWidget_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("hostKeepsNotification");

    QTest::newRow("launch") << "launchButton"
                            << "Launch" << true;
    QTest::newRow("remind") << "remindButton"
                            << "RemindLater" << true;
    // The widget held the last reference: the notification must outlive its own action.
    QTest::newRow("launch, last reference in the widget") << "launchButton"
                                                          << "Launch" << false;
    QTest::newRow("remind, last reference in the widget") << "remindButton"
                                                          << "RemindLater" << false;
}

// A host may make its presenter replace the popup from inside the action.
void TestNotificationWidget::actionDestroyingTheWidget()
{
    QFETCH(QString, button);
    QFETCH(QString, action);
    QFETCH(bool, hostKeepsNotification);

    auto fake = std::make_shared<FakeNotification>();
    const std::weak_ptr<FakeNotification> watched = fake;
    QPointer<NotificationWidget> widget = new NotificationWidget(fake, nullptr);
    const QWidget* const address = widget;
    widget->show();
    QStringList log;
    bool aliveAfterDelete = false;
    FakeNotification* const notification = fake.get();
    notification->onLaunch = notification->onRemindLater = [&] {
        delete widget.data();
        aliveAfterDelete = !watched.expired();
        log = notification->log;
    };
    if (!hostKeepsNotification)
        fake.reset();

    QTest::mouseClick(Form(widget).Button(button), Qt::LeftButton);

    QVERIFY(widget.isNull());
    QVERIFY(aliveAfterDelete);
    QCOMPARE(log.mid(Queries.size()), QStringList { action });
    QCOMPARE(watched.use_count(), hostKeepsNotification ? 1 : 0);
    QVERIFY(!ContentAction::IsRunning(address));
}

// An action may click another content widget; each knows only of its own action.
void TestNotificationWidget::nestedActions()
{
    const auto outerNotification = std::make_shared<FakeNotification>();
    const auto innerNotification = std::make_shared<FakeNotification>();
    NotificationWidget outer(outerNotification, nullptr);
    NotificationWidget inner(innerNotification, nullptr);
    outer.show();
    inner.show();

    QVector<bool> seen;
    innerNotification->onRemindLater = [&] {
        seen << ContentAction::IsRunning(&outer) << ContentAction::IsRunning(&inner);
    };
    outerNotification->onLaunch = [&] {
        QTest::mouseClick(Form(&inner).remindButton, Qt::LeftButton);
        seen << ContentAction::IsRunning(&outer) << ContentAction::IsRunning(&inner)
             << inner.isHidden() << outer.isHidden();
    };
    QTest::mouseClick(Form(&outer).launchButton, Qt::LeftButton);

    QCOMPARE(seen, (QVector<bool> { true, true, true, false, true, false }));
    QVERIFY(outer.isHidden());
    QVERIFY(!ContentAction::IsRunning(&outer));
    QCOMPARE(outerNotification->log.mid(Queries.size()), QStringList { QStringLiteral("Launch") });
    QCOMPARE(
        innerNotification->log.mid(Queries.size()), QStringList { QStringLiteral("RemindLater") });
}

QTEST_MAIN(TestNotificationWidget)

#include "tst_notificationwidget.moc"
