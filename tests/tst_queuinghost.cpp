// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "FakeNotification.h"
#include "PopupLookup.h"
#include "PopupTestFixture.h"

#include <Nuvalet/PresenterFactory.h>

#include <QTest>

#include <deque>
#include <functional>
#include <memory>

// A host that queues its notifications and shows the next one as the library lets the
// previous one go: from the notification's destructor, which the library runs inside Show()
// while it replaces the popup. Under AddressSanitizer a use of freed memory fails the run.

using Tarkel::Nuvalet::IPresenter;
using Tarkel::Nuvalet::Presenter::Factory;

namespace {

/** Runs onDestroyed as it goes: the library holds the last reference. */
class DyingNotification : public FakeNotification
{
public:
    using FakeNotification::FakeNotification;
    ~DyingNotification() override
    {
        if (onDestroyed)
            onDestroyed();
    }

    std::function<void()> onDestroyed;
};

enum class OnDestroyed
{
    ShowNext, // the queue's next notification
    DropPresenter, // the host is done with notifications
};

} // namespace

Q_DECLARE_METATYPE(OnDestroyed)

class QueuingHostTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void destructorRunsHostCode_data();
    void destructorRunsHostCode();

private:
    std::unique_ptr<PopupTestFixture> fixture;
};

void QueuingHostTest::initTestCase()
{
    fixture = std::make_unique<PopupTestFixture>();
}

void QueuingHostTest::init()
{
    fixture->Init();
}

void QueuingHostTest::cleanup()
{
    TestAnimationDriver::FlushPostedEvents();
    fixture->VerifyNothingLeft();
}

void QueuingHostTest::destructorRunsHostCode_data()
{
    QTest::addColumn<OnDestroyed>("onDestroyed");
    QTest::addColumn<int>("queued");
    QTest::addColumn<QString>("shownLast");

    // "one" is replaced by "two", and goes as "two" shows; its destructor then shows "three".
    QTest::newRow("shows the next") << OnDestroyed::ShowNext << 3 << QStringLiteral("three");
    // Each destructor shows the next, down a queue deeper than one replacement.
    QTest::newRow("shows the next, down the queue")
        << OnDestroyed::ShowNext << 5 << QStringLiteral("five");
    QTest::newRow("drops the presenter") << OnDestroyed::DropPresenter << 2 << QString();
}

void QueuingHostTest::destructorRunsHostCode()
{
    QFETCH(OnDestroyed, onDestroyed);
    QFETCH(int, queued);
    QFETCH(QString, shownLast);

    std::shared_ptr<IPresenter> presenter
        = Factory::GetInstance().CreateNativePresenterOrCustomWithParams(0, 0, QString());
    const QStringList titles { QStringLiteral("one"), QStringLiteral("two"),
        QStringLiteral("three"), QStringLiteral("four"), QStringLiteral("five") };
    std::deque<std::shared_ptr<DyingNotification>> queue;
    for (int i = 0; i < queued; ++i)
        queue.push_back(std::make_shared<DyingNotification>(titles.at(i), QString()));
    const auto showNext = [&] {
        if (queue.empty())
            return;
        const std::shared_ptr<DyingNotification> next = queue.front();
        queue.pop_front();
        presenter->Show(next);
    };
    // Each but the last runs host code as it goes; the host keeps no reference of its own.
    for (size_t i = 0; i + 1 < queue.size(); ++i) {
        queue.at(i)->onDestroyed = [&] {
            if (onDestroyed == OnDestroyed::ShowNext)
                showNext();
            else
                presenter.reset();
        };
    }

    showNext();
    showNext();

    QVERIFY(queue.empty());
    TestAnimationDriver::FlushPostedEvents();
    const QWidgetList windows = PopupLookup::Windows();
    if (shownLast.isEmpty()) {
        QVERIFY(!presenter);
        QVERIFY(windows.isEmpty());
        return;
    }
    // One popup is left, on the screen, showing the last notification.
    QCOMPARE(windows.size(), 1);
    QVERIFY(windows.front()->isVisible());
    const QWidget* title
        = PopupLookup::Content(windows.front())->findChild<QWidget*>(QStringLiteral("title"));
    QCOMPARE(title->property("text").toString(), shownLast);
    presenter.reset();
}

QTEST_MAIN(QueuingHostTest)
#include "tst_queuinghost.moc"
