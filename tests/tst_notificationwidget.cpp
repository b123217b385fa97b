// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ContentAction.h"
#include "EventCounter.h"
#include "FakeNotification.h"
#include "NotificationWidget.h"
#include "PopupLookup.h"

#include <QGridLayout>
#include <QLabel>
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
        // Records just whether a disambiguation pointer was passed. Its text is not kept, and an
        // empty but non-null string counts as true.
        bool disambiguated;
        int n;
    };

    // QCoreApplication asks the installed translators, latest first, and takes the first non-null
    // answer. This one always answers, so it also hides translators installed before it. "Title"
    // becomes "<Title>", which lets a test tell a text that was looked up from one set literally.
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
        int n) const override
    {
        const QString source = QString::fromUtf8(sourceText);
        // QByteArray copies the context, so the record does not depend on how long the caller's
        // string lives.
        lookups.append({ QByteArray(context), source, disambiguation != nullptr, n });
        return QLatin1Char('<') + source + QLatin1Char('>');
    }

    // An empty translator would not make QCoreApplication send LanguageChange.
    bool isEmpty() const override { return false; }

    // Keeps the order of the calls and any repeats, so a caller can check both sequence and count.
    // The filter is needed because Qt's own classes may look up texts through the same translator.
    QVector<Lookup> LookupsIn(const char* context) const
    {
        QVector<Lookup> result;
        for (const Lookup& lookup : lookups) {
            // Compares the characters, not the pointers.
            if (lookup.context == context)
                result.append(lookup);
        }
        return result;
    }

    // Mutable because translate() is const in QTranslator but has to record here.
    mutable QVector<Lookup> lookups;
};

// Keeps a translator installed for the length of a scope. Installing and removing both cause a
// LanguageChange. The application holds the member's address, hence no copying; the destructor
// body runs before the member is destroyed, so the translator is removed while still alive.
class InstalledTranslator
{
public:
    InstalledTranslator() { QCoreApplication::installTranslator(&translator); }
    ~InstalledTranslator() { QCoreApplication::removeTranslator(&translator); }
    InstalledTranslator(const InstalledTranslator&) = delete;
    InstalledTranslator& operator=(const InstalledTranslator&) = delete;

    RecordingTranslator translator;
};

// The form's children, found the way a style sheet or a test sees them: by object name.
struct Form
{
    // A child that is missing or of another type gives a null pointer. The pointers belong to the
    // widget's children and must not be used after the widget is gone.
    explicit Form(const QWidget* widget)
        : title(Find<QLabel>(widget, "title"))
        , informativeMessage(Find<QLabel>(widget, "informativeMessage"))
        , remindButton(Find<QPushButton>(widget, "remindButton"))
        , launchButton(Find<QPushButton>(widget, "launchButton"))
    { }

    // Name and type both have to match, and only direct children count: a label nested in some
    // inner container is not found.
    template <typename T>
    static T* Find(const QWidget* widget, const char* name)
    {
        return widget->findChild<T*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    }

    QLabel* const title;
    QLabel* const informativeMessage;
    QPushButton* const remindButton;
    QPushButton* const launchButton;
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
    void nestedActions();
};

void TestNotificationWidget::form()
{
    NotificationWidget widget(std::make_shared<FakeNotification>(), nullptr);
    const Form form(&widget);

    // Ties the run-time class name to the constant in PopupLookup: renaming the class or moving it
    // to another namespace fails here until both agree.
    QCOMPARE(widget.metaObject()->className(), PopupLookup::StandardContentClass);
    // Compares meta-object addresses, so a further Q_OBJECT class between the widget and QFrame
    // would fail.
    QCOMPARE(widget.metaObject()->superClass(), &QFrame::staticMetaObject);
    QCOMPARE(widget.objectName(), QStringLiteral("NotificationWidget"));
    // The widget is never shown here, so this is the size its construction gives it.
    QCOMPARE(widget.size(), QSize(350, 150));
    QCOMPARE(widget.minimumSize(), QSize(350, 150));
    QCOMPARE(widget.sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(widget.sizePolicy().verticalPolicy(), QSizePolicy::Minimum);

    auto* grid = qobject_cast<QGridLayout*>(widget.layout());
    QVERIFY(grid);
    QCOMPARE(grid->objectName(), QStringLiteral("gridLayout"));
    // Two labels and two buttons; a spacer would count as an item too. A new item also needs a row
    // in formCells_data().
    QCOMPARE(grid->count(), 4);

    QVERIFY(form.informativeMessage);
    QVERIFY(form.informativeMessage->wordWrap());
    QVERIFY(!form.title->wordWrap());
    // Outside a QDialog a push button's autoDefault is off unless set, so the form has to turn it
    // on for this one.
    QVERIFY(form.launchButton->autoDefault());
    QVERIFY(!form.remindButton->autoDefault());
}

void TestNotificationWidget::formCells_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QRect>("cell"); // column, row, column span, row span
    QTest::addColumn<QSizePolicy>("sizePolicy");

    // The control type is not compared; formCells() checks the two policies and expects both
    // stretches to be zero.
    const QSizePolicy label(QSizePolicy::Preferred, QSizePolicy::Preferred, QSizePolicy::Label);
    // A plain QPushButton is vertically Fixed, so Expanding has to come from the form.
    const QSizePolicy button(QSizePolicy::Minimum, QSizePolicy::Expanding);
    // Starts in column 0, row 0, and spans two columns and one row, which puts the title across
    // both buttons' columns.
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
    // An exact match: a subclass of QLabel or QPushButton with its own meta-object would fail.
    QCOMPARE(child->metaObject()->className(), className.constData());

    // Gives -1 for a child that the layout does not manage, even if it is a child of the widget.
    const int index = grid->indexOf(child);
    QVERIFY(index >= 0);
    int row = -1;
    int column = -1;
    int rowSpan = -1;
    int columnSpan = -1;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // The layout reports row before column while QRect takes x first, so the order is swapped:
    // launchButton at row 2, column 1 becomes QRect(1, 2, 1, 1).
    QCOMPARE(QRect(column, row, columnSpan, rowSpan), cell);
    // No alignment flags means that the child fills its cell instead of keeping its size hint.
    QCOMPARE(grid->itemAt(index)->alignment(), Qt::Alignment());

    QCOMPARE(child->sizePolicy().horizontalPolicy(), sizePolicy.horizontalPolicy());
    QCOMPARE(child->sizePolicy().verticalPolicy(), sizePolicy.verticalPolicy());
    QCOMPARE(child->sizePolicy().horizontalStretch(), 0);
    QCOMPARE(child->sizePolicy().verticalStretch(), 0);
}

// An empty notification leaves the form's own texts, so they show what the form asks for.
void TestNotificationWidget::formTextsAreTranslatedOnceInTheirContext()
{
    // Has to be installed before the widget is built, since the lookups checked below happen
    // during construction.
    const InstalledTranslator first;
    NotificationWidget widget(nullptr, nullptr);
    const Form form(&widget);

    QStringList sourceTexts;
    for (const auto& lookup : first.translator.LookupsIn("NotificationWidget")) {
        sourceTexts.append(lookup.sourceText);
        QVERIFY(!lookup.disambiguated);
        QCOMPARE(lookup.n, -1);
    }
    // Comparing the whole list checks the order as well, and a text looked up twice would make it
    // longer.
    QCOMPARE(sourceTexts,
        (QStringList { QStringLiteral("Frame"), QStringLiteral("Remind later"),
            QStringLiteral("Title"), QStringLiteral("Launch") }));
    QCOMPARE(widget.windowTitle(), QStringLiteral("<Frame>"));
    QCOMPARE(form.title->text(), QStringLiteral("<Title>"));
    // Empty rather than "<>": this label's text did not go through the translator.
    QCOMPARE(form.informativeMessage->text(), QString());
    QCOMPARE(form.remindButton->text(), QStringLiteral("<Remind later>"));
    QCOMPARE(form.launchButton->text(), QStringLiteral("<Launch>"));
    // isVisible() would be false here, as the widget itself is never shown; isHidden() tells
    // whether the button was hidden explicitly.
    QVERIFY(!form.launchButton->isHidden());

    // A language change afterwards reaches the widget but changes none of its texts.
    const EventCounter languageChanges(&widget, QEvent::LanguageChange);
    {
        // Installed last, so asked first: any new lookup by the widget would be recorded here and
        // not in the first translator.
        const InstalledTranslator second;
        // QApplication posts LanguageChange to the top-level widgets, so it arrives only once
        // events are processed.
        QCoreApplication::processEvents();
        QVERIFY(languageChanges.Count() > 0);
        QVERIFY(second.translator.LookupsIn("NotificationWidget").isEmpty());
    }
    // Removing the second translator at the end of the block posted another LanguageChange, which
    // is delivered here.
    QCoreApplication::processEvents();
    QCOMPARE(widget.windowTitle(), QStringLiteral("<Frame>"));
    QCOMPARE(form.title->text(), QStringLiteral("<Title>"));
    QCOMPARE(form.launchButton->text(), QStringLiteral("<Launch>"));
}

// An action may click another content widget; each knows only of its own action.
void TestNotificationWidget::nestedActions()
{
    const auto outerNotification = std::make_shared<FakeNotification>();
    const auto innerNotification = std::make_shared<FakeNotification>();
    NotificationWidget outer(outerNotification, nullptr);
    NotificationWidget inner(innerNotification, nullptr);
    // Construction may already have logged calls. Both widgets are built alike, so this one count
    // serves to skip them in both logs.
    const int queries = outerNotification->log.size();
    outer.show();
    inner.show();

    QVector<bool> seen;
    innerNotification->onRemindLater = [&] {
        seen << ContentAction::IsRunning(&outer) << ContentAction::IsRunning(&inner);
    };
    // Runs inside the outer action and clicks the inner widget, whose callback therefore runs to
    // its end before the next line.
    outerNotification->onLaunch = [&] {
        QTest::mouseClick(Form(&inner).remindButton, Qt::LeftButton);
        seen << ContentAction::IsRunning(&outer) << ContentAction::IsRunning(&inner)
             << inner.isHidden() << outer.isHidden();
    };
    // The click is delivered synchronously, so the whole nested sequence is over when it returns.
    QTest::mouseClick(Form(&outer).launchButton, Qt::LeftButton);

    // The first pair comes from the inner callback, with both actions running. The other four come
    // after the inner click: outer still running, inner finished, inner hidden, outer not yet
    // hidden.
    QCOMPARE(seen, (QVector<bool> { true, true, true, false, true, false }));
    QVERIFY(outer.isHidden());
    QVERIFY(!ContentAction::IsRunning(&outer));
    QCOMPARE(outerNotification->log.mid(queries), QStringList { QStringLiteral("Launch") });
    QCOMPARE(innerNotification->log.mid(queries), QStringList { QStringLiteral("RemindLater") });
}

QTEST_MAIN(TestNotificationWidget)

#include "tst_notificationwidget.moc"
