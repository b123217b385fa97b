// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "FakeNotification.h"
#include "NotificationPopup_p.h"
#include "PopupLookup.h"
#include "PopupPlatform.h"
#include "PopupUnderTest.h"
#include "RealInput.h"
#include "ScreenPlacement.h"
#include "TransientPopupPlatform.h"
#include "config-nuvalet.h"

#include <Nuvalet/PresenterFactory.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWindow>

#include <functional>
#include <memory>
#include <utility>
#if NUVALET_WITH_LAYER_SHELL
#include <cstring>
#include <linux/input-event-codes.h>
#include <wayland-client.h>
#endif

// Popups as a compositor shows them, measured on its screenshots. scripts/wayland-tests.sh
// runs this test in headless compositors and says what to expect: NUVALET_EXPECTED_PLATFORM
// ("layer-shell" or "transient"), NUVALET_BAR_EDGE, NUVALET_BAR_THICKNESS and NUVALET_BAR_COLOR
// (the bar it started, if any) and NUVALET_SCREENSHOOTER ("grim", the default, or weston's
// "weston-screenshooter").

using Tarkel::Nuvalet::BottomCornerAreas;
using Tarkel::Nuvalet::FullRectangle;
using Tarkel::Nuvalet::IPresenter;
using Tarkel::Nuvalet::NotificationPopup;
using Tarkel::Nuvalet::NotificationPopupPrivate;
using Tarkel::Nuvalet::PopupMargin;
using Tarkel::Nuvalet::PopupPlatform;
using Tarkel::Nuvalet::TransientPopupPlatform;
using Tarkel::Nuvalet::Presenter::Factory;

namespace {

const QColor HostColor(0xe0, 0xe0, 0xa0);
const QColor ContentColor(0x20, 0xc0, 0x40);
const QColor DialogColor(0xa0, 0xc0, 0xe0);
// A dialog that a popup in its corner fits in.
constexpr QSize LargeDialog(500, 300);
const QString FlexibleName = QStringLiteral("flexibleContent");
constexpr QSize ContentSize(320, 90);

bool IsSliding(QWidget* window)
{
    return NotificationPopupPrivate::Get(window)->slide.IsRunning();
}

QImage GrabScreen()
{
    QProcess process;
    if (qgetenv("NUVALET_SCREENSHOOTER") == "weston-screenshooter") {
        // It writes a file named by the second into its working folder.
        QTemporaryDir dir;
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral("weston-screenshooter"), QStringList());
        if (!process.waitForFinished(10000) || process.exitCode() != 0)
            return QImage();
        const QStringList files = QDir(dir.path()).entryList({ QStringLiteral("*.png") });
        return files.isEmpty() ? QImage() : QImage(dir.filePath(files.first()));
    }
    process.start(QStringLiteral("grim"),
        { QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-") });
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return QImage();
    return QImage::fromData(process.readAllStandardOutput(), "PPM")
        .convertToFormat(QImage::Format_RGB32);
}

// The screen once it stopped changing: the compositor draws a frame or two after the client.
QImage GrabSettledScreen()
{
    QImage previous = GrabScreen();
    for (int attempt = 0; attempt < 20; ++attempt) {
        QTest::qWait(100);
        QImage current = GrabScreen();
        if (current == previous)
            break;
        previous = std::move(current);
    }
    return previous;
}

// The bounding rectangle of the pixels inside @p within that differ.
QRect ChangedRectangle(const QImage& before, const QImage& after, const QRect& within)
{
    QRect changed;
    if (before.size() != after.size())
        return changed;
    const QRect area = within & after.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if (a[x] != b[x])
                changed |= QRect(x, y, 1, 1);
        }
    }
    return changed;
}

// The bounding rectangle of the pixels of @p color.
QRect ColorRectangle(const QImage& image, const QColor& color)
{
    QRect found;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xffffff) == (color.rgb() & 0xffffff))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

// What a bar of @p color at the screen's edges leaves: it fills every row (column) it takes.
QRect BarFreeArea(const QImage& screen, const QColor& color)
{
    const auto isBar = [&](int x, int y) {
        return (screen.pixel(x, y) & 0xffffff) == (color.rgb() & 0xffffff);
    };
    const auto rowIsBar = [&](int y) {
        return isBar(screen.width() / 4, y) && isBar(screen.width() / 2, y)
            && isBar(screen.width() * 3 / 4, y);
    };
    const auto columnIsBar = [&](int x) {
        return isBar(x, screen.height() / 4) && isBar(x, screen.height() / 2)
            && isBar(x, screen.height() * 3 / 4);
    };
    QRect area = screen.rect();
    while (area.height() > 0 && rowIsBar(area.top()))
        area.setTop(area.top() + 1);
    while (area.height() > 0 && rowIsBar(area.bottom()))
        area.setBottom(area.bottom() - 1);
    while (area.width() > 0 && columnIsBar(area.left()))
        area.setLeft(area.left() + 1);
    while (area.width() > 0 && columnIsBar(area.right()))
        area.setRight(area.right() - 1);
    return area;
}

// Runs @p program while the event loop runs: the host answers the compositor meanwhile.
bool RunTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, 10000)
        || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << program << "failed:" << process.readAllStandardError();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// Paints the whole of a content widget, so that its popup's place shows on a screenshot.
void FillContent(QWidget* content)
{
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, ContentColor);
    content->setPalette(palette);
    content->setAutoFillBackground(true);
}

// Every node of sway's tree that belongs to process @p pid.
void CollectNodes(const QJsonObject& node, qint64 pid, QVector<QJsonObject>& found)
{
    if (node.value(QStringLiteral("pid")).toVariant().toLongLong() == pid)
        found.append(node);
    for (const char* children : { "nodes", "floating_nodes" }) {
        for (const QJsonValue& child : node.value(QLatin1String(children)).toArray())
            CollectNodes(child.toObject(), pid, found);
    }
}

#if NUVALET_WITH_LAYER_SHELL
// wlroots' virtual pointer (wlr-virtual-pointer-unstable-v1): its requests, numbered as the
// protocol numbers them.
const wl_interface* NoTypes[5] = {};
extern const wl_interface VirtualPointerInterface;
const wl_interface* CreateTypes[] = { &wl_seat_interface, &VirtualPointerInterface };
const wl_message ManagerRequests[] = {
    { "create_virtual_pointer", "?on", CreateTypes },
    { "destroy", "", NoTypes },
};
const wl_interface ManagerInterface
    = { "zwlr_virtual_pointer_manager_v1", 1, 2, ManagerRequests, 0, nullptr };
const wl_message PointerRequests[] = {
    { "motion", "uff", NoTypes },
    { "motion_absolute", "uuuuu", NoTypes },
    { "button", "uuu", NoTypes },
    { "axis", "uuf", NoTypes },
    { "frame", "", NoTypes },
    { "axis_source", "u", NoTypes },
    { "axis_stop", "uu", NoTypes },
    { "axis_discrete", "uufi", NoTypes },
    { "destroy", "", NoTypes },
};
const wl_interface VirtualPointerInterface
    = { "zwlr_virtual_pointer_v1", 1, 9, PointerRequests, 0, nullptr };
enum : uint32_t
{
    CreateVirtualPointer = 0,
    ManagerDestroy = 1
};
enum : uint32_t
{
    MotionAbsolute = 1,
    Button = 2,
    Frame = 4,
    PointerDestroy = 8
};
#endif

/**
 * A pointer of the seat that the compositor moves and clicks as it would a mouse: wlroots'
 * virtual pointer, which only wlroots compositors offer. One for the test's run, made by the
 * test itself: wlrctl's lives for one move, and the seat loses its pointer capability before
 * Qt has bound it.
 */
class SeatPointer
{
public:
    SeatPointer()
    {
#if NUVALET_WITH_LAYER_SHELL
        auto* wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
        display = wayland ? wayland->display() : nullptr;
        if (!display)
            return;
        // A queue of its own, as the library's probe for the layer shell has.
        queue = wl_display_create_queue(display);
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
        wl_registry* registry = wl_display_get_registry(wrapper);
        static const wl_registry_listener listener = {
            [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
                if (std::strcmp(interface, ManagerInterface.name) == 0) {
                    *static_cast<wl_proxy**>(data) = static_cast<wl_proxy*>(
                        wl_registry_bind(registry, name, &ManagerInterface, 1));
                }
            },
            [](void*, wl_registry*, uint32_t) {},
        };
        wl_registry_add_listener(registry, &listener, &manager);
        wl_display_roundtrip_queue(display, queue);
        wl_registry_destroy(registry);
        wl_proxy_wrapper_destroy(wrapper);
        if (manager) {
            pointer = wl_proxy_marshal_constructor(
                manager, CreateVirtualPointer, &VirtualPointerInterface, wayland->seat(), nullptr);
            wl_display_flush(display);
        }
#endif
    }

    ~SeatPointer()
    {
#if NUVALET_WITH_LAYER_SHELL
        if (pointer)
            wl_proxy_marshal(pointer, PointerDestroy);
        if (manager)
            wl_proxy_marshal(manager, ManagerDestroy);
        if (pointer)
            wl_proxy_destroy(pointer);
        if (manager)
            wl_proxy_destroy(manager);
        if (queue) {
            wl_display_flush(display);
            wl_event_queue_destroy(queue);
        }
#endif
    }

    SeatPointer(const SeatPointer&) = delete;
    SeatPointer& operator=(const SeatPointer&) = delete;

    bool IsAvailable() const
    {
#if NUVALET_WITH_LAYER_SHELL
        return pointer;
#else
        return false;
#endif
    }

    /** Moves the pointer to @p onScreen, in the pixels of the screen's screenshots. */
    void Move(const QPoint& onScreen, const QSize& screen)
    {
#if NUVALET_WITH_LAYER_SHELL
        wl_proxy_marshal(pointer, MotionAbsolute, Now(), uint32_t(onScreen.x()),
            uint32_t(onScreen.y()), uint32_t(screen.width()), uint32_t(screen.height()));
        wl_proxy_marshal(pointer, Frame);
        wl_display_flush(display);
#else
        Q_UNUSED(onScreen);
        Q_UNUSED(screen);
#endif
    }

    void Click()
    {
#if NUVALET_WITH_LAYER_SHELL
        for (uint32_t state : { 1, 0 }) {
            wl_proxy_marshal(pointer, Button, Now(), uint32_t(BTN_LEFT), state);
            wl_proxy_marshal(pointer, Frame);
        }
        wl_display_flush(display);
#endif
    }

private:
#if NUVALET_WITH_LAYER_SHELL
    static uint32_t Now()
    {
        return uint32_t(QDateTime::currentMSecsSinceEpoch());
    }

    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
    wl_proxy* manager = nullptr;
    wl_proxy* pointer = nullptr;
#endif
};

} // namespace

// The host's window still has the keyboard focus, where the seat has a keyboard.
#define VERIFY_HOST_KEEPS_FOCUS()                                                                  \
    do {                                                                                           \
        if (hasKeyboard)                                                                           \
            QCOMPARE(QGuiApplication::focusWindow(), host->windowHandle());                        \
    } while (false)

class tst_WaylandPopups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void placement_data();
    void placement();
    void stacked();
    void slideHalfway();
    void shownAgain();
    void keysReachHost();
    void hostStaysToplevel();
    void windowlessHost();
    void fullColumn_data();
    void fullColumn();
    void followsWindow_data();
    void followsWindow();
    void leavesWithWindow();
    void outputLost_data();
    void outputLost();
    void clickActsWhileDialogOpen_data();
    void clickActsWhileDialogOpen();
    void hoverHoldsCountdownWhileDialogOpen();

private:
    QWidget* ShowPopup(const QString& content, int timeout = 0);
    QRect ExpectedPlace(const QSize& size, int offset = 0) const;
    QRect MeasurePopup(QWidget* window, const QImage& before);
    QRect PopupOnScreen(QWidget* window);
    QRect PopupArea() const;
    void ShowColumn(int count, int timeout = 0);
    bool Sway(const QStringList& command);
    void RunInsideDialog(const QSize& size, const std::function<void(QDialog*)>& check);
    bool HasPointer() const;
    bool MovePointer(const QPoint& onScreen);
    bool Click(const QPoint& onScreen);

    bool layerShell = false;
    // A headless compositor's seat has none: no window has the focus there.
    bool hasKeyboard = false;
    // weston runs in a window at the origin of an X server's screen (DISPLAY): the X server's
    // pointer moves and clicks in its seat.
    bool xPointer = false;
    // The area the bar leaves on the screen, and the screen's size.
    QRect barFree;
    QSize screenSize;
    std::unique_ptr<SeatPointer> seatPointer;
    std::unique_ptr<QWidget> host;
    QLineEdit* edit = nullptr;
    // The host's window on the screen, and what the screen shows with no popup.
    QRect hostOnScreen;
    QImage reference;
    std::shared_ptr<IPresenter> presenter;
    // What the presenter shows.
    std::shared_ptr<FakeNotification> notification;
    std::unique_ptr<PopupUnderTest> own;
    // More popups of their own, shown at once.
    std::vector<std::unique_ptr<PopupUnderTest>> column;
    // swaymsg commands that put back what a test changed, run at its cleanup.
    QVector<QStringList> swayUndo;
    // sway's configuration as it was, while a test has changed it.
    QByteArray swayConfig;
};

void tst_WaylandPopups::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    // A steady cursor: a blinking one would count as a change on the screenshots.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    // The flexible widget takes its size from the host's style sheet.
    qApp->setStyleSheet(
        QStringLiteral("#%1 { min-width: 300px; max-width: 300px; min-height: 100px;"
                       " max-height: 100px; background: %2; }")
            .arg(FlexibleName, ContentColor.name()));
    layerShell = qgetenv("NUVALET_EXPECTED_PLATFORM") == "layer-shell";
    QCOMPARE(PopupPlatform::Instance()->metaObject()->className(),
        layerShell ? "Tarkel::Nuvalet::WaylandPopupPlatform"
                   : "Tarkel::Nuvalet::TransientPopupPlatform");

    {
        // Qt lists no keyboard of a Wayland seat: whether a window gets the focus tells.
        QWidget probe;
        probe.show();
        hasKeyboard = QTest::qWaitFor(
            [&probe] { return QGuiApplication::focusWindow() == probe.windowHandle(); }, 3000);
    }

    seatPointer = std::make_unique<SeatPointer>();
    xPointer = !seatPointer->IsAvailable() && !qEnvironmentVariableIsEmpty("DISPLAY")
        && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
    const QImage screen = GrabScreen();
    QVERIFY(!screen.isNull());
    screenSize = screen.size();
    // The bar is where it was put, and as thick: the popups are measured against its zone.
    const QByteArray edge = qgetenv("NUVALET_BAR_EDGE");
    const int thickness = qgetenv("NUVALET_BAR_THICKNESS").toInt();
    QMargins bar;
    if (edge == "top")
        bar.setTop(thickness);
    else if (edge == "bottom")
        bar.setBottom(thickness);
    else if (edge == "left")
        bar.setLeft(thickness);
    else if (edge == "right")
        bar.setRight(thickness);
    barFree = BarFreeArea(screen, QColor(QString::fromLatin1(qgetenv("NUVALET_BAR_COLOR"))));
    QCOMPARE(barFree, screen.rect().marginsRemoved(bar));
}

void tst_WaylandPopups::init()
{
    host = std::make_unique<QWidget>();
    host->setWindowTitle(QStringLiteral("nuvalet-host"));
    QPalette palette = host->palette();
    palette.setColor(QPalette::Window, HostColor);
    host->setPalette(palette);
    host->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(host.get());
    edit = new QLineEdit;
    layout->addWidget(edit);
    layout->addStretch();
    host->resize(600, 400);
    host->show();
    edit->setFocus();
    QTRY_VERIFY(host->windowHandle()->isExposed());
    if (hasKeyboard)
        QTRY_COMPARE(QGuiApplication::focusWindow(), host->windowHandle());
    reference = GrabSettledScreen();
    hostOnScreen = ColorRectangle(reference, HostColor);
    QVERIFY(!hostOnScreen.isEmpty());
}

void tst_WaylandPopups::cleanup()
{
    presenter.reset();
    notification.reset();
    own.reset();
    column.clear();
    if (!swayConfig.isEmpty()) {
        QFile config(QDir::home().filePath(QStringLiteral("sway.config")));
        if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || config.write(std::exchange(swayConfig, QByteArray())) < 0)
            qWarning() << "sway's configuration not put back";
    }
    while (!swayUndo.isEmpty())
        Sway(swayUndo.takeLast());
    host.reset();
    QTest::qWait(200);
}

QWidget* tst_WaylandPopups::ShowPopup(const QString& content, int timeout)
{
    if (content == QLatin1String("own")) {
        own = std::make_unique<PopupUnderTest>(ContentSize);
        FillContent(own->content);
        own->popup->SmoothShow();
        return own->window;
    }
    const QWidgetList before = PopupLookup::Windows();
    const int flags = content == QLatin1String("flexible") ? Factory::FlexibleWidgetFlag : 0;
    presenter = Factory::GetInstance().CreateNativePresenterOrCustomWithParams(
        timeout, flags, FlexibleName);
    notification = std::make_shared<FakeNotification>();
    presenter->Show(notification);
    for (QWidget* window : PopupLookup::Windows()) {
        if (!before.contains(window) && window->isVisible()) {
            FillContent(PopupLookup::Content(window));
            return window;
        }
    }
    return nullptr;
}

// Where a popup of @p size lands, @p offset from the corner: on a layer surface PopupMargin
// inside the bar's area, else in the host window's corner by the shared arithmetic.
QRect tst_WaylandPopups::ExpectedPlace(const QSize& size, int offset) const
{
    if (!layerShell)
        return FullRectangle(BottomCornerAreas(hostOnScreen), size).translated(0, -offset);
    QRect place(QPoint(), size);
    place.moveBottomRight(barFree.bottomRight() - QPoint(PopupMargin, PopupMargin + offset));
    return place;
}

// Where popups may show: only there are changes theirs. A compositor that draws no bar may
// draw a panel with a clock, and a window's decoration changes with its focus.
QRect tst_WaylandPopups::PopupArea() const
{
    return layerShell || !host->isVisible() ? barFree : hostOnScreen;
}

// Shows @p count popups of their own, one after the other, each once the last one is in.
void tst_WaylandPopups::ShowColumn(int count, int timeout)
{
    for (int i = 0; i < count; ++i) {
        column.push_back(std::make_unique<PopupUnderTest>(ContentSize));
        PopupUnderTest& popup = *column.back();
        FillContent(popup.content);
        popup.popup->SetAutoHideTimeout(timeout);
        popup.popup->SmoothShow();
    }
    for (const auto& popup : column)
        QTRY_VERIFY(!PopupLookup::RunningSlide(popup->window));
}

bool tst_WaylandPopups::Sway(const QStringList& command)
{
    return RunTool(QStringLiteral("swaymsg"), command);
}

QRect tst_WaylandPopups::MeasurePopup(QWidget* window, const QImage& before)
{
    if (!QTest::qWaitFor([window] { return !IsSliding(window); }, 5000))
        return QRect();
    return ChangedRectangle(before, GrabSettledScreen(), PopupArea());
}

// Where a popup filled with ContentColor is, wherever on the screen its window puts it.
QRect tst_WaylandPopups::PopupOnScreen(QWidget* window)
{
    if (!QTest::qWaitFor([window] { return !IsSliding(window); }, 5000))
        return QRect();
    return ColorRectangle(GrabSettledScreen(), ContentColor);
}

void tst_WaylandPopups::placement_data()
{
    QTest::addColumn<QString>("content");
    QTest::newRow("standard widget") << QStringLiteral("standard");
    QTest::newRow("flexible widget") << QStringLiteral("flexible");
    QTest::newRow("host's own content") << QStringLiteral("own");
}

void tst_WaylandPopups::placement()
{
    QFETCH(QString, content);
    QWidget* window = ShowPopup(content);
    QVERIFY(window);
    const QRect place = MeasurePopup(window, reference);
    QCOMPARE(place, ExpectedPlace(window->size()));
    VERIFY_HOST_KEEPS_FOCUS();
}

void tst_WaylandPopups::stacked()
{
    QWidget* first = ShowPopup(QStringLiteral("own"));
    QVERIFY(first);
    const QRect firstPlace = MeasurePopup(first, reference);
    QCOMPARE(firstPlace, ExpectedPlace(first->size()));
    const QImage withFirst = GrabSettledScreen();

    QWidget* second = ShowPopup(QStringLiteral("standard"));
    QVERIFY(second);
    const QRect secondPlace = MeasurePopup(second, withFirst);
    // PopupMargin free rows between them, the right edges aligned.
    QCOMPARE(secondPlace.bottom(), firstPlace.top() - PopupMargin - 1);
    QCOMPARE(secondPlace.right(), firstPlace.right());
    QCOMPARE(secondPlace.size(), second->size());
    VERIFY_HOST_KEEPS_FOCUS();
}

void tst_WaylandPopups::slideHalfway()
{
    if (!PopupPlatform::Instance()->ShowsSlides())
        QSKIP("no slides with this Qt here");
    QWidget* window = ShowPopup(QStringLiteral("own"));
    QVERIFY(window);
    QVERIFY(IsSliding(window));
    const QVariantAnimation* slide = NotificationPopupPrivate::Get(window)->slide.Animation();
    QTRY_VERIFY(slide->currentTime() >= slide->duration() / 2);
    // Grabbed without returning to the event loop: the popup keeps the frame it has.
    const QRect halfway = ChangedRectangle(reference, GrabScreen(), PopupArea());
    const QRect full = ExpectedPlace(ContentSize);
    QVERIFY2(halfway.height() > 0 && halfway.height() < full.height(),
        qPrintable(QStringLiteral("%1 px of %2").arg(halfway.height()).arg(full.height())));
    // Attached to the bottom edge of its place, at its full width. The slide starts from no
    // height in the place's last row, one above its edge: the first half of it is there.
    QVERIFY2(qAbs(halfway.bottom() - full.bottom()) <= 1,
        qPrintable(QStringLiteral("bottom %1, not %2").arg(halfway.bottom()).arg(full.bottom())));
    QCOMPARE(halfway.left(), full.left());
    QCOMPARE(halfway.right(), full.right());
}

// Hidden, a window loses its surface; the next show makes another, which must be a layer
// surface or popup again.
void tst_WaylandPopups::shownAgain()
{
    QWidget* window = ShowPopup(QStringLiteral("own"));
    QVERIFY(window);
    QTRY_VERIFY(!IsSliding(window));
    own->popup->SmoothHide();
    QTRY_COMPARE(own->reasons.size(), 1);
    own->popup->SmoothShow();
    QCOMPARE(MeasurePopup(window, reference), ExpectedPlace(ContentSize));
    VERIFY_HOST_KEEPS_FOCUS();
}

void tst_WaylandPopups::keysReachHost()
{
    QVERIFY(ShowPopup(QStringLiteral("own")));
    QWidget* second = ShowPopup(QStringLiteral("standard"));
    QVERIFY(second);
    QTRY_VERIFY(!IsSliding(second));
    if (!hasKeyboard)
        QSKIP("no keyboard on the seat");
    // A keyboard appears on the seat with wtype, and the host binds it before the keys count.
    if (!RunTool(QStringLiteral("wtype"),
            { QStringLiteral("-s"), QStringLiteral("1000"), QStringLiteral("nuvalet") }))
        QSKIP("wtype needs a compositor with a virtual keyboard");
    QTRY_COMPARE(edit->text(), QStringLiteral("nuvalet"));
}

void tst_WaylandPopups::hostStaysToplevel()
{
    if (qgetenv("SWAYSOCK").isEmpty())
        QSKIP("sway's tree only");
    QWidget* window = ShowPopup(QStringLiteral("own"));
    QVERIFY(window);
    QTRY_VERIFY(!IsSliding(window));
    QByteArray tree;
    QVERIFY(RunTool(
        QStringLiteral("swaymsg"), { QStringLiteral("-t"), QStringLiteral("get_tree") }, &tree));
    QVector<QJsonObject> nodes;
    CollectNodes(QJsonDocument::fromJson(tree).object(), QCoreApplication::applicationPid(), nodes);
    // The host's window alone: layer surfaces and popups of windows are not in the tree.
    QCOMPARE(nodes.size(), 1);
    QCOMPARE(nodes.first().value(QStringLiteral("name")).toString(), host->windowTitle());
    QCOMPARE(nodes.first().value(QStringLiteral("shell")).toString(), QStringLiteral("xdg_shell"));
}

void tst_WaylandPopups::windowlessHost()
{
    host->hide();
    QTRY_VERIFY(!QGuiApplication::focusWindow());
    const QImage empty = GrabSettledScreen();
    QWidget* window = ShowPopup(QStringLiteral("own"));
    QVERIFY(window);
    const QRect place = MeasurePopup(window, empty);
    if (layerShell) {
        QCOMPARE(place, ExpectedPlace(window->size()));
        return;
    }
    // No window to attach to: a window of its own, wherever the compositor puts it.
    auto* platform = qobject_cast<TransientPopupPlatform*>(PopupPlatform::Instance());
    QVERIFY(platform);
    QVERIFY(!platform->Anchor());
    QVERIFY(!window->windowHandle()->transientParent());
    QVERIFY(!place.isEmpty());
    qInfo() << "a popup of a windowless host landed at" << place;
}

// A column longer than the room the bars leave ends inside it, whatever the output and its bars
// are now: the compositor tells only layer surfaces how much room that is.
void tst_WaylandPopups::fullColumn_data()
{
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<QStringList>("undo");
    const QString output = QStringLiteral("HEADLESS-1");
    QTest::newRow("as started") << QStringList() << QStringList();
    // swaybar moves only with its configuration, read again.
    QTest::newRow("bar moved") << QStringList { QStringLiteral("reload") } << QStringList();
    QTest::newRow("bar hidden") << QStringList {
        QStringLiteral("bar"), QStringLiteral("mode"), QStringLiteral("invisible")
    } << QStringList { QStringLiteral("bar"), QStringLiteral("mode"), QStringLiteral("dock") };
    QTest::newRow("output 1024x640")
        << QStringList { QStringLiteral("output"), output, QStringLiteral("resolution"),
               QStringLiteral("1024x640") }
        << QStringList { QStringLiteral("output"), output, QStringLiteral("resolution"),
               QStringLiteral("1280x800") };
    QTest::newRow("scale 2") << QStringList { QStringLiteral("output"), output,
        QStringLiteral("scale"), QStringLiteral("2") }
                             << QStringList { QStringLiteral("output"), output,
                                    QStringLiteral("scale"), QStringLiteral("1") };
}

void tst_WaylandPopups::fullColumn()
{
    QFETCH(QStringList, change);
    QFETCH(QStringList, undo);
    if (!layerShell)
        QSKIP("a column in the host's window is the window's height");
    const bool movesBar = change == QStringList { QStringLiteral("reload") };
    if (!change.isEmpty()) {
        if (qgetenv("SWAYSOCK").isEmpty())
            QSKIP("outputs and bars changed through sway");
        if (movesBar) {
            QFile config(QDir::home().filePath(QStringLiteral("sway.config")));
            QVERIFY(config.open(QIODevice::ReadWrite));
            swayConfig = config.readAll();
            const bool top = qgetenv("NUVALET_BAR_EDGE") == "top";
            QByteArray moved = swayConfig;
            moved.replace(
                top ? "position top" : "position bottom", top ? "position bottom" : "position top");
            QVERIFY(moved != swayConfig);
            QVERIFY(config.resize(0) && config.write(moved) == moved.size());
            config.close();
            undo = change;
        }
        QVERIFY(Sway(change));
        swayUndo.append(undo);
    }
    // The room, as the screen shows it once the output and the bar settled.
    QImage screen = GrabSettledScreen();
    const QScreen* output = QGuiApplication::primaryScreen();
    const qreal scale = qreal(screen.width()) / output->geometry().width();
    const QColor bar(QString::fromLatin1(qgetenv("NUVALET_BAR_COLOR")));
    const QRect room = BarFreeArea(screen, bar);
    const QSize logicalRoom = (QSizeF(room.size()) / scale).toSize();
    if (movesBar)
        QVERIFY2(room.top() != barFree.top(), "the bar stayed where it was");
    // Once the library has heard of it; the screenshot below judges whether it has.
    if (!QTest::qWaitFor(
            [&] { return PopupPlatform::Instance()->Areas().available.size() == logicalRoom; }))
        qWarning() << "the library counts a room of"
                   << PopupPlatform::Instance()->Areas().available;

    // One more than fit: each 90 px high with 10 between, 10 above and, as the corner's place
    // is counted, 11 below.
    const int fit = (logicalRoom.height() - PopupMargin - 1) / (ContentSize.height() + PopupMargin);
    ShowColumn(fit + 1);
    screen = GrabSettledScreen();
    const QRect popups = ColorRectangle(screen, ContentColor);
    const int margin = qRound(PopupMargin * scale);
    QVERIFY2(room.marginsRemoved(QMargins(margin, margin, margin, margin)).contains(popups),
        qPrintable(QStringLiteral("popups at %1,%2 %3x%4, room at %5,%6 %7x%8")
                       .arg(popups.x())
                       .arg(popups.y())
                       .arg(popups.width())
                       .arg(popups.height())
                       .arg(room.x())
                       .arg(room.y())
                       .arg(room.width())
                       .arg(room.height())));
    // All that fit are there, in the corner: the last one lies on the first.
    QCOMPARE(qRound(popups.height() / scale), fit * ContentSize.height() + (fit - 1) * PopupMargin);
    QCOMPARE(popups.bottom(), room.bottom() - margin);
    QCOMPARE(popups.right(), room.right() - margin);
}

// Popups of a window follow it into its new corner, stacked as they were.
void tst_WaylandPopups::followsWindow_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("resized") << QStringLiteral("resize");
    QTest::newRow("maximised") << QStringLiteral("maximise");
    QTest::newRow("restored") << QStringLiteral("restore");
}

void tst_WaylandPopups::followsWindow()
{
    QFETCH(QString, change);
    if (layerShell)
        QSKIP("layer surfaces belong to no window");
    if (change == QLatin1String("restore")) {
        host->showMaximized();
        QTRY_VERIFY(host->windowHandle()->windowStates() & Qt::WindowMaximized);
    }
    ShowColumn(2);
    const QSize before = host->size();
    if (change == QLatin1String("resize"))
        host->resize(520, 320);
    else if (change == QLatin1String("maximise"))
        host->showMaximized();
    else
        host->showNormal();
    QTRY_VERIFY(host->size() != before);
    const QImage screen = GrabSettledScreen();
    hostOnScreen = ColorRectangle(screen, HostColor);
    QCOMPARE(hostOnScreen.size(), host->size());
    const QRect expected = ExpectedPlace(ContentSize)
        | ExpectedPlace(ContentSize, ContentSize.height() + PopupMargin);
    QCOMPARE(ColorRectangle(screen, ContentColor), expected);
}

// A popup of a window that hides leaves with it, and reports its close: the next one lands in
// the corner again once the window is back.
void tst_WaylandPopups::leavesWithWindow()
{
    if (layerShell)
        QSKIP("layer surfaces belong to no window");
    ShowColumn(2);
    host->hide();
    for (const auto& popup : column) {
        QTRY_COMPARE(
            popup->reasons, PopupUnderTest::Reasons { NotificationPopup::ClosedAutomatically });
        QVERIFY(!popup->window->isVisible());
    }
    QVERIFY(ColorRectangle(GrabSettledScreen(), ContentColor).isEmpty());
    host->show();
    QTRY_VERIFY(host->windowHandle()->isExposed());
    // The compositor may place the window elsewhere this time.
    const QImage shown = GrabSettledScreen();
    hostOnScreen = ColorRectangle(shown, HostColor);
    QWidget* window = ShowPopup(QStringLiteral("own"));
    QVERIFY(window);
    QCOMPARE(MeasurePopup(window, shown), ExpectedPlace(ContentSize));
}

// The primary output goes away under three popups: they move to the new primary output's
// corner in their places, their countdowns go on and they report their closes. With no output
// left they come back with the first one.
void tst_WaylandPopups::outputLost_data()
{
    QTest::addColumn<bool>("another");
    QTest::newRow("another output left") << true;
    QTest::newRow("no output left for a while") << false;
}

void tst_WaylandPopups::outputLost()
{
    QFETCH(bool, another);
    if (qgetenv("SWAYSOCK").isEmpty())
        QSKIP("outputs changed through sway");
    const QString first = QGuiApplication::primaryScreen()->name();
    QString next = first;
    if (another) {
        QVERIFY(Sway({ QStringLiteral("create_output") }));
        QTRY_COMPARE(QGuiApplication::screens().size(), 2);
        for (const QScreen* screen : QGuiApplication::screens()) {
            if (screen->name() != first)
                next = screen->name();
        }
        swayUndo.append({ QStringLiteral("output"), next, QStringLiteral("disable") });
    }

    ShowColumn(2);
    // The third hides itself a while after the move.
    column.push_back(std::make_unique<PopupUnderTest>(ContentSize));
    FillContent(column.back()->content);
    column.back()->popup->SetAutoHideTimeout(another ? 10000 : 0);
    column.back()->popup->SmoothShow();
    QTRY_VERIFY(!PopupLookup::RunningSlide(column.back()->window));
    // Each one's distance from the corner, which it keeps.
    const auto offsets = [this] {
        const QRect available = PopupPlatform::Instance()->Areas().available;
        QVector<int> found;
        for (const auto& popup : column)
            found.append(available.bottom() - popup->window->geometry().bottom());
        return found;
    };
    const QVector<int> before = offsets();

    QVERIFY(Sway({ QStringLiteral("output"), first, QStringLiteral("disable") }));
    swayUndo.append({ QStringLiteral("output"), first, QStringLiteral("enable") });
    if (another) {
        QTRY_COMPARE(QGuiApplication::primaryScreen()->name(), next);
    } else {
        QTRY_VERIFY(QGuiApplication::primaryScreen()->name() != first);
        QTest::qWait(500);
        QVERIFY(Sway(swayUndo.takeLast()));
        QTRY_COMPARE(QGuiApplication::primaryScreen()->name(), first);
    }
    // grim shows the outputs there are: one, with its own bar.
    const QImage screen = GrabSettledScreen();
    const QRect room
        = BarFreeArea(screen, QColor(QString::fromLatin1(qgetenv("NUVALET_BAR_COLOR"))));
    for (const auto& popup : column) {
        QVERIFY(popup->window->isVisible());
        QVERIFY(popup->reasons.isEmpty());
    }
    QCOMPARE(offsets(), before);
    QRect stack(QPoint(), QSize(ContentSize.width(), 3 * ContentSize.height() + 2 * PopupMargin));
    stack.moveBottomRight(room.bottomRight() - QPoint(PopupMargin, PopupMargin));
    QCOMPARE(ColorRectangle(screen, ContentColor), stack);
    if (!another)
        return;

    QTRY_COMPARE_WITH_TIMEOUT(column.back()->reasons,
        PopupUnderTest::Reasons { NotificationPopup::ClosedAutomatically }, 20000);
    // The first output comes back: the others stay on the primary one, shown in their places.
    QVERIFY(Sway(swayUndo.takeLast()));
    QTRY_COMPARE(QGuiApplication::screens().size(), 2);
    QTest::qWait(500);
    for (int i = 0; i < 2; ++i) {
        QVERIFY(column[i]->window->isVisible());
        QVERIFY(column[i]->reasons.isEmpty());
        QVERIFY(!PopupPlatform::Instance()->NeedsNewWindow(column[i]->window));
    }
}

bool tst_WaylandPopups::HasPointer() const
{
    return seatPointer->IsAvailable() || xPointer;
}

bool tst_WaylandPopups::MovePointer(const QPoint& onScreen)
{
    if (seatPointer->IsAvailable())
        seatPointer->Move(onScreen, screenSize);
    else if (!xPointer || !RealInput::MovePointer(onScreen))
        return false;
    // The surface under it has the pointer's focus, as a user's pointer would have.
    QTest::qWait(200);
    return true;
}

bool tst_WaylandPopups::Click(const QPoint& onScreen)
{
    if (!MovePointer(onScreen))
        return false;
    if (xPointer)
        return RealInput::Click(onScreen);
    seatPointer->Click();
    return true;
}

// Runs @p check while an application-modal dialog of the host, of @p size if valid, is in its
// exec().
void tst_WaylandPopups::RunInsideDialog(
    const QSize& size, const std::function<void(QDialog*)>& check)
{
    QDialog dialog(host.get());
    dialog.setWindowTitle(QStringLiteral("nuvalet-dialog"));
    (new QVBoxLayout(&dialog))->addWidget(new QLineEdit(&dialog));
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, DialogColor);
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
    if (size.isValid())
        dialog.resize(size);
    bool checked = false;
    QTimer::singleShot(0, &dialog, [&] {
        checked = true;
        if (QTest::qWaitForWindowExposed(&dialog))
            check(&dialog);
        else
            QTest::qFail("the dialog never showed", __FILE__, __LINE__);
        dialog.done(0);
    });
    dialog.exec();
    QVERIFY(checked);
}

void tst_WaylandPopups::clickActsWhileDialogOpen_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("order");
    const QString dialogFirst = QStringLiteral("dialog first");
    QTest::newRow("no dialog, standard launch")
        << QStringLiteral("standard") << QStringLiteral("launch") << QStringLiteral("no dialog");
    QTest::newRow("standard launch")
        << QStringLiteral("standard") << QStringLiteral("launch") << dialogFirst;
    QTest::newRow("standard remind")
        << QStringLiteral("standard") << QStringLiteral("remind") << dialogFirst;
    QTest::newRow("flexible launch")
        << QStringLiteral("flexible") << QStringLiteral("launch") << dialogFirst;
    QTest::newRow("flexible body")
        << QStringLiteral("flexible") << QStringLiteral("body") << dialogFirst;
    // Shown on the host's window before the dialog opens.
    QTest::newRow("popup first, standard launch")
        << QStringLiteral("standard") << QStringLiteral("launch") << QStringLiteral("popup first");
}

void tst_WaylandPopups::clickActsWhileDialogOpen()
{
    QFETCH(QString, content);
    QFETCH(QString, target);
    QFETCH(QString, order);
    if (!HasPointer())
        QSKIP("no pointer to drive in this compositor");
    QWidget* window = nullptr;
    if (order == QLatin1String("popup first")) {
        window = ShowPopup(content);
        QVERIFY(window);
        QTRY_VERIFY(!IsSliding(window));
    }
    const auto check = [&](QDialog* dialog) {
        if (hasKeyboard && dialog)
            QTRY_COMPARE(QGuiApplication::focusWindow(), dialog->windowHandle());
        if (!window)
            window = ShowPopup(content);
        QVERIFY(window);
        const QRect place = PopupOnScreen(window);
        // weston places the dialog where it likes, which may be over the host's corner.
        if (order == QLatin1String("popup first") && !layerShell && place.size() != window->size())
            QSKIP("the dialog covers the popup of the host's window");
        QCOMPARE(place.size(), window->size());
        const QWidget* widget = PopupLookup::Content(window);
        QPoint point;
        if (target == QLatin1String("body")) {
            point = QPoint(widget->width() - 40, widget->height() - 20);
            QCOMPARE(widget->childAt(point), nullptr);
            point = widget->mapTo(window, point);
        } else {
            const QWidget* button = target == QLatin1String("launch")
                ? static_cast<const QWidget*>(PopupLookup::LaunchButton(widget))
                : PopupLookup::RemindButton(widget);
            QVERIFY(button && button->isVisible());
            point = button->mapTo(window, button->rect().center());
        }
        QVERIFY(Click(place.topLeft() + point));
        const bool launches = target != QLatin1String("remind");
        QTRY_COMPARE(notification->calls.launch, launches ? 1 : 0);
        QTRY_COMPARE(notification->calls.remindLater, launches ? 0 : 1);
        QTRY_VERIFY(!window->isVisible());
        QTest::qWait(300);
        if (!dialog)
            VERIFY_HOST_KEEPS_FOCUS();
        else if (hasKeyboard)
            QCOMPARE(QGuiApplication::focusWindow(), dialog->windowHandle());
    };
    // Larger than a popup: a popup of a window (no layer shell) that arrives while the dialog
    // has the focus goes into the dialog's corner, and one larger than the dialog would cover
    // it and reach past it, up to the screen's edge. One that came before stays in the host's
    // corner, which a smaller dialog covers less often.
    if (order == QLatin1String("no dialog"))
        check(nullptr);
    else
        RunInsideDialog(order == QLatin1String("popup first") ? QSize() : LargeDialog, check);
}

// The pointer over the popup holds its countdown, and the countdown goes on once it leaves.
void tst_WaylandPopups::hoverHoldsCountdownWhileDialogOpen()
{
    if (!HasPointer())
        QSKIP("no pointer to drive in this compositor");
    // Long enough to measure the popup on the screen and reach it on a loaded machine.
    constexpr int Timeout = 5000;
    RunInsideDialog(LargeDialog, [&](QDialog* dialog) {
        if (hasKeyboard)
            QTRY_COMPARE(QGuiApplication::focusWindow(), dialog->windowHandle());
        // The pointer rests on the dialog, off the popup's place in its corner: over another
        // window, sway's focus would follow it there.
        const QRect dialogOnScreen = ColorRectangle(GrabSettledScreen(), DialogColor);
        QVERIFY(!dialogOnScreen.isEmpty());
        const QPoint onDialog(dialogOnScreen.left() + 20, dialogOnScreen.center().y());
        QVERIFY(MovePointer(onDialog));
        QWidget* window = ShowPopup(QStringLiteral("standard"), Timeout);
        QVERIFY(window);
        const QRect place = PopupOnScreen(window);
        QCOMPARE(place.size(), window->size());
        QVERIFY(MovePointer(place.center()));
        QVERIFY(window->isVisible());
        QTRY_VERIFY(window->underMouse());

        // Past the moment the countdown would have ended.
        QTest::qWait(Timeout + 1000);
        QVERIFY(window->isVisible());
        QVERIFY(!IsSliding(window));

        QVERIFY(MovePointer(onDialog));
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 3 * Timeout);
        QCOMPARE(notification->calls.launch, 0);
        if (hasKeyboard)
            QCOMPARE(QGuiApplication::focusWindow(), dialog->windowHandle());
    });
}

QTEST_MAIN(tst_WaylandPopups)
#include "tst_waylandpopups.moc"
