// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "FakeNotification.h"
#include "NativeGeometry.h"
#include "PopupConstants.h"
#include "PopupLookup.h"
#include "PopupTestFixture.h"
#include "ScreenConstants.h"
#include "WorkArea.h"

#include <Nuvalet/NotificationPopup.h>
#include <Nuvalet/PresenterFactory.h>

#include <QApplication>
#include <QFrame>
#include <QPointer>
#include <QTest>
#include <QVariantAnimation>

#include <algorithm>
#include <memory>

using PopupConstants::SlideDuration;
using Tarkel::Nuvalet::IPresenter;
using Tarkel::Nuvalet::NotificationPopup;
using Tarkel::Nuvalet::Presenter::Factory;

namespace {

// Picks how ShownPopup makes its popup: Host builds a NotificationPopup directly, while Standard
// and Flexible both go through the factory and differ only in the flag passed.
enum class Content
{
    Standard,
    Flexible,
    Host, // a host's own QFrame in a NotificationPopup
};

// Sizes the flexible widget as the demo does; the rule under test comes after it.
const QString FlexibleStyle = QStringLiteral("#flexible { min-width: 382px; min-height: 126px; }");
// Larger than the 200x60 of the "QWidget maximum" rule, so that row sets the content's own minimum
// against the style sheet's maximum.
const QSize HostContentMinimum(350, 150);

// The popup on the screen, whichever way it was made.
struct ShownPopup
{
    // Set together with notification for Standard and Flexible only; popup is set for Host only,
    // and Hide() relies on that to choose its path.
    std::shared_ptr<IPresenter> presenter;
    std::shared_ptr<FakeNotification> notification;
    std::unique_ptr<NotificationPopup> popup;
    // Clears itself if the widget is destroyed, so the test can still ask about the window after
    // the slide-out. It stays null unless exactly one popup window was found.
    QPointer<QWidget> window;

    explicit ShownPopup(Content content)
    {
        if (content == Content::Host) {
            auto* frame = new QFrame;
            frame->setMinimumSize(HostContentMinimum);
            frame->resize(HostContentMinimum);
            popup = std::make_unique<NotificationPopup>(frame, true);
            popup->SetAutoHideTimeout(0);
            // The frame was created without a parent, so a parent here is the one the popup gave
            // it; read before the popup exists, it would be null.
            window = frame->parentWidget();
            popup->SmoothShow();
            return;
        }
        const int flags = content == Content::Flexible ? Factory::FlexibleWidgetFlag : 0;
        presenter = Factory::GetInstance().CreateNativePresenterOrCustomWithParams(
            0, flags, QStringLiteral("flexible"));
        notification = std::make_shared<FakeNotification>();
        presenter->Show(notification);
        const QWidgetList windows = PopupLookup::Windows();
        if (windows.size() == 1)
            window = windows.first();
    }

    void Hide()
    {
        if (popup)
            popup->SmoothHide();
        else
            presenter->Hide(notification);
    }
};

} // namespace

// Lets Content travel through QVariant as a test data column. The macro has to stand at global
// scope, hence after the unnamed namespace closes.
Q_DECLARE_METATYPE(Content)

// An application style sheet's box rules, as dark themes write them for every QFrame or
// widget, size neither the popup's window nor its slide: each frame is the rectangle the
// slide asks for, inside the popup's place, as the window system shows it.
class StyleSheetSlidesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void framesKeepTheirPlace_data();
    void framesKeepTheirPlace();

private:
    // Drives the window's running slide to its end. A failed check returns from this helper alone,
    // so the caller must ask currentTestFailed() before going on.
    void VerifyEveryFrame(QWidget* window, const QRect& place, const char* slide);

    std::unique_ptr<PopupTestFixture> fixture;
};

void StyleSheetSlidesTest::initTestCase()
{
    fixture = std::make_unique<PopupTestFixture>();
    WorkArea::RequireTestScreen();
}

void StyleSheetSlidesTest::init()
{
    fixture->Init();
}

void StyleSheetSlidesTest::cleanup()
{
    // The application's style sheet outlives a row, failed ones included, so it is cleared here.
    // Posted events are then delivered before the fixture looks for leftovers.
    qApp->setStyleSheet(QString());
    TestAnimationDriver::FlushPostedEvents();
    fixture->VerifyNothingLeft();
}

void StyleSheetSlidesTest::cleanupTestCase()
{
    WorkArea::Restore();
    fixture.reset();
}

void StyleSheetSlidesTest::framesKeepTheirPlace_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<Content>("content");
    QTest::addColumn<QString>("rules");

    // Together 12 + 6 + 24 = 42 px on each side, or 84 px across a width or height if the box were
    // added to the popup's size.
    const QString box = QStringLiteral("{ padding: 24px; margin: 12px; border: 6px solid; }");
    const struct
    {
        const char* name;
        QString rules;
    } rules[] = {
        { "QFrame padding", QStringLiteral("QFrame { padding: 24px; }") },
        { "QFrame margin", QStringLiteral("QFrame { margin: 12px; }") },
        { "QFrame border", QStringLiteral("QFrame { border: 6px solid; }") },
        { "QFrame box", QStringLiteral("QFrame ") + box },
        { "QWidget box", QStringLiteral("QWidget ") + box },
        { "* box", QStringLiteral("* ") + box },
        { "QFrame minimum", QStringLiteral("QFrame { min-width: 500px; min-height: 300px; }") },
        { "QWidget maximum", QStringLiteral("QWidget { max-width: 200px; max-height: 60px; }") },
        { "* minimum and maximum",
            QStringLiteral("* { min-height: 40px; max-height: 90px; min-width: 30px; }") },
        { "QFrame box and sizes",
            QStringLiteral("QFrame { padding: 24px; border: 6px solid; min-height: 200px; "
                           "max-width: 300px; }") },
    };
    const struct
    {
        const char* name;
        QRect available;
    } taskbars[] = {
        { "bottom", ScreenConstants::BottomTaskbar },
        { "top", ScreenConstants::TopTaskbar },
    };
    const struct
    {
        const char* name;
        Content content;
    } contents[] = {
        { "standard", Content::Standard },
        { "flexible", Content::Flexible },
        { "host", Content::Host },
    };
    // 10 rules, 3 contents and 2 taskbars give 60 rows, named like "QFrame box, host, top".
    for (const auto& rule : rules) {
        for (const auto& content : contents) {
            for (const auto& taskbar : taskbars) {
                QTest::addRow("%s, %s, %s", rule.name, content.name, taskbar.name)
                    << taskbar.available << content.content << rule.rules;
            }
        }
    }
}

void StyleSheetSlidesTest::framesKeepTheirPlace()
{
    QFETCH(QRect, available);
    QFETCH(Content, content);
    QFETCH(QString, rules);

    QVERIFY(WorkArea::Set(available));
    // Set before the popup is made, so that its first frame is already styled. The id selector
    // outranks QFrame, QWidget and *, so a rule's own minimum, such as 500px, does not replace the
    // flexible widget's 382px.
    qApp->setStyleSheet(FlexibleStyle + rules);
    ShownPopup shown(content);
    QVERIFY(shown.window);
    const QVariantAnimation* slideIn = PopupLookup::RunningSlide(shown.window);
    QVERIFY(slideIn);
    // Copied while the slide-in still exists: the same rectangle judges the slide-out, after that
    // animation has ended.
    const QRect place = slideIn->endValue().toRect();
    QVERIFY(available.contains(place));

    VerifyEveryFrame(shown.window, place, "slide-in");
    if (QTest::currentTestFailed())
        return;
    // The window system may apply the last geometry late, so the resting place is polled rather
    // than compared once.
    QTRY_COMPARE_WITH_TIMEOUT(
        NativeGeometry::Of(shown.window), place, ScreenConstants::SettleTimeout);
    shown.Hide();
    VerifyEveryFrame(shown.window, place, "slide-out");
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!shown.window || !shown.window->isVisible());
}

void StyleSheetSlidesTest::VerifyEveryFrame(QWidget* window, const QRect& place, const char* slide)
{
    // Guards against a loop that checks little or nothing: 1000 / 16 is 62 in integers, so a slide
    // that never ran, or ended early, fails at the end.
    int frames = 0;
    // The animation is looked up again after each step, because a step can finish it; the old
    // pointer is not used past that point.
    for (const QVariantAnimation* running = PopupLookup::RunningSlide(window); running;
         running = PopupLookup::RunningSlide(window)) {
        // No window system shows less than a pixel: an empty frame is its place's row or
        // column nearest the taskbar.
        const QRect asked = running->currentValue().toRect();
        QRect expected(asked.topLeft(), asked.size().expandedTo(QSize(1, 1)));
        // Moves the rectangle without resizing it. In a place whose last row is 799, an empty
        // frame at top 800 grows to cover row 800 and is moved back to row 799; one at top 700
        // stays there.
        expected.moveBottom(std::min(expected.bottom(), place.bottom()));
        expected.moveRight(std::min(expected.right(), place.right()));
        const QRect seen = NativeGeometry::Of(window);
        const QString where = QStringLiteral("%1 frame %2 at %3 ms: %4,%5 %6x%7 in %8,%9 %10x%11")
                                  .arg(QLatin1String(slide))
                                  .arg(frames)
                                  .arg(running->currentTime())
                                  .arg(seen.x())
                                  .arg(seen.y())
                                  .arg(seen.width())
                                  .arg(seen.height())
                                  .arg(place.x())
                                  .arg(place.y())
                                  .arg(place.width())
                                  .arg(place.height());
        // Checked apart from equality because expected is held back only at the bottom and right:
        // a slide asking for a frame beyond the place's top or left would match expected and still
        // be wrong.
        QVERIFY2(place.contains(seen), qPrintable(where));
        QVERIFY2(seen == expected, qPrintable(where));
        fixture->driver.Step(16);
        ++frames;
    }
    // 1000 ms in ticks of 16 ms.
    QVERIFY2(frames >= SlideDuration / 16, qPrintable(QString::number(frames)));
}

QTEST_MAIN(StyleSheetSlidesTest)
#include "tst_stylesheetslides.moc"
