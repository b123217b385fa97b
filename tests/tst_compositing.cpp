// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "FakeNotification.h"
#include "PopupConstants.h"
#include "PopupLookup.h"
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

#include <cstdlib>
#include <memory>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

using namespace Tarkel::Nuvalet;
using PopupConstants::SlideDuration;
using ScreenConstants::Screen;

namespace {

// Neither black, which a translucent window shows without a compositor, nor a palette colour.
const QColor Backdrop(0x2e, 0x8b, 0x57);
constexpr int SettleTimeout = 5000;

/** Who owns the selection by which a compositing manager announces itself. */
class CompositingSelection
{
public:
    CompositingSelection()
    {
        int screen = 0;
        connection = xcb_connect(nullptr, &screen);
        const QByteArray name = QByteArrayLiteral("_NET_WM_CM_S") + QByteArray::number(screen);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection,
                xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()),
                nullptr),
            &std::free);
        if (reply)
            atom = reply->atom;
    }
    ~CompositingSelection() { xcb_disconnect(connection); }

    bool Owned() const
    {
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
            xcb_get_selection_owner_reply(
                connection, xcb_get_selection_owner(connection, atom), nullptr),
            &std::free);
        return reply && reply->owner != XCB_WINDOW_NONE;
    }

private:
    xcb_connection_t* connection;
    xcb_atom_t atom = XCB_ATOM_NONE;
};

/** xcompmgr on the test display, for as long as the object lives. */
class Compositor
{
public:
    explicit Compositor(const CompositingSelection& selection)
    {
        pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlives a crashed test
            execlp("xcompmgr", "xcompmgr", static_cast<char*>(nullptr));
            _exit(127);
        }
        running = pid > 0 && QTest::qWaitFor([&] { return selection.Owned(); }, SettleTimeout);
    }
    ~Compositor()
    {
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }

    bool running = false;

private:
    pid_t pid = -1;
};

/** What the screen shows where a label is: its commonest colour, and how much else. */
struct LabelPixels
{
    QRgb background = 0;
    double backgroundShare = 0;
    int contrasting = 0; // pixels far from the background colour: the text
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
    const auto distance = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
    };
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (distance(it.key(), pixels.background) > 150)
            pixels.contrasting += it.value();
    }
    pixels.backgroundShare = image.isNull() ? 0 : double(most) / (image.width() * image.height());
    return pixels;
}

/**
 * Waits until the screen shows @p label's text on @p background: that colour fills most
 * of the label and other pixels, the text, stand out from it. @p seen describes the last look.
 */
bool ShowsText(const QLabel* label, QRgb background, QString* seen)
{
    LabelPixels pixels;
    const bool shows = QTest::qWaitFor(
        [&] {
            pixels = Look(label);
            return pixels.background == background && pixels.backgroundShare > 0.5
                && pixels.contrasting > 20;
        },
        SettleTimeout);
    *seen = QStringLiteral("label area: %1 covers %2 % (expected %3), %4 text pixels")
                .arg(QColor(pixels.background).name())
                .arg(qRound(pixels.backgroundShare * 100))
                .arg(QColor(background).name())
                .arg(pixels.contrasting);
    return shows;
}

} // namespace

// Without a compositing manager an X server shows a translucent window's transparent pixels
// black, and the standard widget's black texts on them: the popup must then be opaque.
class tst_Compositing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void titleReadable_data();
    void titleReadable();
    void shownWindowKeepsItsMode();

private:
    struct Shown
    {
        std::shared_ptr<IPresenter> presenter;
        QWidget* window = nullptr;
        QLabel* title = nullptr;
    };
    Shown ShowStandardPopup();

    std::unique_ptr<TestAnimationDriver> driver;
    std::unique_ptr<CompositingSelection> selection;
    std::unique_ptr<QWidget> backdrop;
};

void tst_Compositing::initTestCase()
{
    if (!WorkArea::IsAvailable())
        QSKIP("needs an X server");
    QVERIFY(WorkArea::Set(Screen));
    selection = std::make_unique<CompositingSelection>();
    if (selection->Owned())
        QSKIP("a compositing manager runs on this display already");

    backdrop = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    QPalette palette = backdrop->palette();
    palette.setColor(QPalette::Window, Backdrop);
    backdrop->setPalette(palette);
    backdrop->setAutoFillBackground(true);
    backdrop->setGeometry(Screen);
    backdrop->show();
    QVERIFY(QTest::qWaitForWindowExposed(backdrop.get()));
    driver = std::make_unique<TestAnimationDriver>();
}

void tst_Compositing::cleanupTestCase()
{
    driver.reset();
    backdrop.reset();
}

tst_Compositing::Shown tst_Compositing::ShowStandardPopup()
{
    auto notification = std::make_shared<FakeNotification>(
        QStringLiteral("Backup finished"), QStringLiteral("1,204 files were copied."));
    Shown shown;
    shown.presenter = Presenter::Factory::GetInstance().CreatePresenter(QString());
    shown.presenter->Show(notification);
    const QWidgetList windows = PopupLookup::Windows();
    if (windows.size() != 1)
        return shown;
    shown.window = windows.first();
    shown.title = shown.window->findChild<QLabel*>(QStringLiteral("title"));
    driver->Step(SlideDuration);
    return shown;
}

void tst_Compositing::titleReadable_data()
{
    QTest::addColumn<bool>("compositing");
    QTest::newRow("no compositing manager") << false;
    QTest::newRow("xcompmgr") << true;
}

void tst_Compositing::titleReadable()
{
    QFETCH(bool, compositing);
    std::unique_ptr<Compositor> compositor;
    if (compositing) {
        compositor = std::make_unique<Compositor>(*selection);
        QVERIFY2(compositor->running, "xcompmgr did not start");
    }

    const Shown shown = ShowStandardPopup();
    QVERIFY(shown.window && shown.title);
    QVERIFY(QTest::qWaitForWindowExposed(shown.window));
    QCOMPARE(shown.window->testAttribute(Qt::WA_TranslucentBackground), compositing);

    // Translucent: the title stands on the window behind the popup. Opaque: on the palette.
    const QRgb expected
        = compositing ? Backdrop.rgb() : shown.window->palette().color(QPalette::Window).rgb();
    QString seen;
    QVERIFY2(ShowsText(shown.title, expected, &seen), qPrintable(seen));
}

// Qt picks a window's visual once, when it creates it: a popup first shown before a
// compositing manager started stays opaque when it is shown again, and still reads.
void tst_Compositing::shownWindowKeepsItsMode()
{
    auto* label = new QLabel(QStringLiteral("Backup finished"));
    label->setFixedSize(350, 60);
    NotificationPopup popup(label, true);
    popup.SetAutoHideTimeout(0);
    QWidget* window = label->parentWidget();

    popup.SmoothShow();
    driver->Step(SlideDuration);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(!window->testAttribute(Qt::WA_TranslucentBackground));
    popup.SmoothHide();
    driver->Step(SlideDuration);
    QVERIFY(!window->isVisible());

    Compositor compositor(*selection);
    QVERIFY2(compositor.running, "xcompmgr did not start");
    popup.SmoothShow();
    driver->Step(SlideDuration);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(!window->testAttribute(Qt::WA_TranslucentBackground));
    QString seen;
    QVERIFY2(
        ShowsText(label, window->palette().color(QPalette::Window).rgb(), &seen), qPrintable(seen));
}

QTEST_MAIN(tst_Compositing)
#include "tst_compositing.moc"
