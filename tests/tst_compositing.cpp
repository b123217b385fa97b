// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "Compositor.h"
#include "FakeNotification.h"
#include "PopupConstants.h"
#include "PopupLookup.h"
#include "PopupUnderTest.h"
#include "ScreenConstants.h"
#include "TestAnimationDriver.h"
#include "WorkArea.h"

#include <Nuvalet/IPresenter.h>
#include <Nuvalet/NotificationPopup.h>
#include <Nuvalet/PresenterFactory.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Tarkel::Nuvalet;
using PopupConstants::SlideDuration;
using ScreenConstants::Screen;

namespace {

// Neither is a palette's window colour, so that a popup showing the backdrop is told apart.
const QColor LightBackdrop(0xff, 0xff, 0xff);
const QColor DarkBackdrop(0x1e, 0x1e, 0x1e);
constexpr int SettleTimeout = 5000;
// A popup follows a compositing manager that starts or stops this soon.
constexpr int FollowTimeout = 1000;
// WCAG's minimum for body text.
constexpr double LegibleContrast = 4.5;

double Luminance(QRgb colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour))
        + 0.0722 * linear(qBlue(colour));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/** What the screen shows where a label is: its commonest colour, and the text's contrast. */
struct LabelPixels
{
    QRgb background = 0;
    double backgroundShare = 0;
    double contrast = 1; // of the colour that stands out most, the text, against the background
};

LabelPixels Look(const QLabel* label)
{
    const QRect area(label->mapToGlobal(QPoint(0, 0)), label->size());
    const QImage image = QGuiApplication::primaryScreen()
                             ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    LabelPixels pixels;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            pixels.background = it.key();
        }
    }
    // A few pixels of one colour at least: the strokes of the text, not a stray pixel.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() >= 5)
            pixels.contrast = std::max(pixels.contrast, Contrast(it.key(), pixels.background));
    }
    pixels.backgroundShare = image.isNull() ? 0 : double(most) / (image.width() * image.height());
    return pixels;
}

/**
 * Waits until the screen shows @p label's text legibly on @p background: that colour fills
 * most of the label, and the text stands out from it. @p seen describes the last look.
 */
bool ShowsLegibleText(const QLabel* label, QRgb background, QString* seen)
{
    LabelPixels pixels;
    const bool shows = QTest::qWaitFor(
        [&] {
            pixels = Look(label);
            return pixels.background == background && pixels.backgroundShare > 0.5
                && pixels.contrast >= LegibleContrast;
        },
        SettleTimeout);
    *seen = QStringLiteral("label area: %1 covers %2 % (expected %3), text contrast %4")
                .arg(QColor(pixels.background).name())
                .arg(qRound(pixels.backgroundShare * 100))
                .arg(QColor(background).name())
                .arg(pixels.contrast, 0, 'f', 2);
    return shows;
}

QPalette DarkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    palette.setColor(QPalette::ButtonText, Qt::white);
    return palette;
}

bool IsOnScreen(QWidget* window)
{
    return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

} // namespace

// The standard popup's texts stand on its own palette whatever lies behind it, and every
// popup's window follows the compositing manager: translucent where one runs, opaque (drawn
// from the palette) where none does, which an X server would otherwise show black.
class tst_Compositing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void standardTitleLegible_data();
    void standardTitleLegible();
    void standardPopupFollowsCompositorUnderIt();
    void hostPopupFollowsCompositor();

private:
    struct Shown
    {
        std::shared_ptr<IPresenter> presenter;
        QWidget* window = nullptr;
        QLabel* title = nullptr;
    };
    Shown ShowStandardPopup();
    void SetBackdrop(const QColor& colour);

    std::unique_ptr<TestAnimationDriver> driver;
    std::unique_ptr<QWidget> backdrop;
};

void tst_Compositing::initTestCase()
{
    if (!WorkArea::IsAvailable())
        QSKIP("needs an X server");
    QVERIFY(WorkArea::Set(Screen));
    if (Compositor::Runs())
        QSKIP("a compositing manager runs on this display already");

    backdrop = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    backdrop->setAutoFillBackground(true);
    backdrop->setGeometry(Screen);
    SetBackdrop(LightBackdrop);
    backdrop->show();
    QVERIFY(QTest::qWaitForWindowExposed(backdrop.get()));
    driver = std::make_unique<TestAnimationDriver>();
}

void tst_Compositing::cleanup()
{
    QApplication::setPalette(QPalette());
    qApp->setStyleSheet(QString());
}

void tst_Compositing::cleanupTestCase()
{
    driver.reset();
    backdrop.reset();
}

void tst_Compositing::SetBackdrop(const QColor& colour)
{
    QPalette palette = backdrop->palette();
    palette.setColor(QPalette::Window, colour);
    backdrop->setPalette(palette);
    backdrop->repaint();
}

tst_Compositing::Shown tst_Compositing::ShowStandardPopup()
{
    auto notification = std::make_shared<FakeNotification>(
        QStringLiteral("Backup finished"), QStringLiteral("1,204 files were copied."));
    Shown shown;
    shown.presenter = Presenter::Factory::GetInstance().CreatePresenter(QString());
    shown.presenter->Show(notification);
    for (QWidget* window : PopupLookup::Windows()) {
        if (window->isVisible())
            shown.window = window;
    }
    if (!shown.window)
        return shown;
    shown.title = shown.window->findChild<QLabel*>(QStringLiteral("title"));
    driver->Step(SlideDuration);
    return shown;
}

void tst_Compositing::standardTitleLegible_data()
{
    QTest::addColumn<bool>("compositing");
    QTest::addColumn<QColor>("backdrop");
    QTest::addColumn<bool>("darkPalette");
    QTest::addColumn<QString>("styleSheet");
    // Where the title stands; invalid: on the widget's palette.
    QTest::addColumn<QColor>("background");
    const QColor palette;
    QTest::newRow("no compositing manager, light backdrop")
        << false << LightBackdrop << false << QString() << palette;
    QTest::newRow("no compositing manager, dark backdrop")
        << false << DarkBackdrop << false << QString() << palette;
    QTest::newRow("xcompmgr, light backdrop")
        << true << LightBackdrop << false << QString() << palette;
    QTest::newRow("xcompmgr, dark backdrop")
        << true << DarkBackdrop << false << QString() << palette;
    QTest::newRow("xcompmgr, light backdrop, dark palette")
        << true << LightBackdrop << true << QString() << palette;
    // A host's style sheet decides over the palette, also to let the backdrop through.
    QTest::newRow("xcompmgr, style sheet background")
        << true << LightBackdrop << false
        << QStringLiteral("#NotificationWidget { background: #202124; } QLabel { color: #e8eaed; }")
        << QColor(0x20, 0x21, 0x24);
    QTest::newRow("xcompmgr, style sheet transparent")
        << true << LightBackdrop << false
        << QStringLiteral("#NotificationWidget { background: transparent; }") << LightBackdrop;
}

void tst_Compositing::standardTitleLegible()
{
    QFETCH(bool, compositing);
    QFETCH(QColor, backdrop);
    QFETCH(bool, darkPalette);
    QFETCH(QString, styleSheet);
    QFETCH(QColor, background);
    SetBackdrop(backdrop);
    if (darkPalette)
        QApplication::setPalette(DarkPalette());
    qApp->setStyleSheet(styleSheet);
    std::unique_ptr<Compositor> compositor;
    if (compositing) {
        compositor = std::make_unique<Compositor>();
        QVERIFY2(compositor->running, "xcompmgr did not start");
    }

    const Shown shown = ShowStandardPopup();
    QVERIFY(shown.window && shown.title);
    QVERIFY(QTest::qWaitForWindowExposed(shown.window));
    QTRY_COMPARE_WITH_TIMEOUT(
        shown.window->testAttribute(Qt::WA_TranslucentBackground), compositing, FollowTimeout);

    // Translucent or not, the title stands on the palette the widget draws it with.
    if (!background.isValid())
        background = shown.title->palette().color(QPalette::Window);
    QString seen;
    QVERIFY2(ShowsLegibleText(shown.title, background.rgb(), &seen), qPrintable(seen));
}

// A popup that stays on the screen (the presenter's timeout is 0) gets a window of the other
// kind, in the same place, when a compositing manager starts or stops under it.
void tst_Compositing::standardPopupFollowsCompositorUnderIt()
{
    SetBackdrop(DarkBackdrop);
    const Shown shown = ShowStandardPopup();
    QVERIFY(shown.window && shown.title);
    QVERIFY(QTest::qWaitForWindowExposed(shown.window));
    QVERIFY(!shown.window->testAttribute(Qt::WA_TranslucentBackground));
    const QRect place = shown.window->geometry();
    const QRgb background = shown.title->palette().color(QPalette::Window).rgb();
    QString seen;

    auto compositor = std::make_unique<Compositor>();
    QVERIFY2(compositor->running, "xcompmgr did not start");
    QTRY_VERIFY_WITH_TIMEOUT(
        shown.window->testAttribute(Qt::WA_TranslucentBackground) && IsOnScreen(shown.window),
        FollowTimeout);
    QCOMPARE(shown.window->geometry(), place);
    QVERIFY2(ShowsLegibleText(shown.title, background, &seen), qPrintable(seen));

    compositor.reset();
    QTRY_VERIFY_WITH_TIMEOUT(
        !shown.window->testAttribute(Qt::WA_TranslucentBackground) && IsOnScreen(shown.window),
        FollowTimeout);
    QCOMPARE(shown.window->geometry(), place);
    QVERIFY2(ShowsLegibleText(shown.title, background, &seen), qPrintable(seen));
}

// A host's own long-lived popup: replacing its window under it is no close, and a popup
// hidden while the compositing manager changed follows it at its next show.
void tst_Compositing::hostPopupFollowsCompositor()
{
    PopupUnderTest t(QSize(350, 150));
    t.popup->SmoothShow();
    driver->Step(SlideDuration);
    QVERIFY(QTest::qWaitForWindowExposed(t.window));
    QVERIFY(!t.window->testAttribute(Qt::WA_TranslucentBackground));

    {
        Compositor compositor;
        QVERIFY2(compositor.running, "xcompmgr did not start");
        QTRY_VERIFY_WITH_TIMEOUT(
            t.window->testAttribute(Qt::WA_TranslucentBackground) && IsOnScreen(t.window),
            FollowTimeout);
        QVERIFY(t.reasons.isEmpty());
        // What screen readers read of the window goes to the new one.
        QVERIFY(!t.window->windowTitle().isEmpty());
        QCOMPARE(t.window->windowHandle()->title(), t.window->windowTitle());
        t.popup->SmoothHide();
        driver->Step(SlideDuration);
        QTRY_COMPARE(t.reasons, PopupUnderTest::Reasons { NotificationPopup::ClosedAutomatically });
    }

    // Stopped while the popup was hidden: its window is replaced as it shows again.
    QTest::qWait(100);
    QVERIFY(t.window->testAttribute(Qt::WA_TranslucentBackground));
    t.popup->SmoothShow();
    QVERIFY(!t.window->testAttribute(Qt::WA_TranslucentBackground));
    driver->Step(SlideDuration);
    QVERIFY(QTest::qWaitForWindowExposed(t.window));
    QCOMPARE(t.reasons.size(), 1);
}

QTEST_MAIN(tst_Compositing)
#include "tst_compositing.moc"
