// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ScreenshotTour.h"

#include "ControlWindow.h"
#include "ScreenshotBackdrop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QMargins>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

constexpr int TaskbarThickness = 48;
// The slide-in takes 1000 ms of real time.
constexpr int SlideDuration = 1000;
constexpr QSize CornerSize(700, 400);
constexpr QSize PanelSize(420, 230);
// Both popups one above the other, over a taskbar at the bottom.
constexpr QSize StackSize(420, 400);

struct Edge
{
    QString name;
    // What the taskbar takes off the screen.
    QMargins taskbar;
    // The screen corner the popup sits in: right or left, bottom or top.
    bool right;
    bool bottom;
};

const Edge Edges[] = {
    { QStringLiteral("bottom"), QMargins(0, 0, 0, TaskbarThickness), true, true },
    { QStringLiteral("top"), QMargins(0, TaskbarThickness, 0, 0), true, false },
    { QStringLiteral("left"), QMargins(TaskbarThickness, 0, 0, 0), false, true },
    { QStringLiteral("right"), QMargins(0, 0, TaskbarThickness, 0), true, true },
};

void Wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

template <typename Condition>
bool WaitFor(Condition condition, int timeout = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeout)
            return false;
        Wait(20);
    }
    return true;
}

QStringList SetWorkAreaArguments(const QString& value)
{
    return { QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("_NET_WORKAREA"),
        QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_NET_WORKAREA"), value };
}

#ifdef Q_OS_WIN
bool SetWorkAreaProperty(const QString& value)
{
    // Wine starts a Unix program by its path, and can neither wait for it nor read its output.
    return QProcess::startDetached(QStringLiteral("/usr/bin/xprop"), SetWorkAreaArguments(value));
}

// Wine takes the work area from the root window's _NET_WORKAREA when its session starts and
// again when the display is reset. Qt reads its screens again only on a WM_DISPLAYCHANGE
// that reports another depth or size; a real one follows, so that later changes count too.
// tests/support/WorkArea.cpp does the same: the demo, a host like any other, links the
// library alone, not the tests' helpers and QtTest.
void ReadWorkAreaAgain(HWND qtWindow)
{
    ChangeDisplaySettingsExW(nullptr, nullptr, nullptr, CDS_RESET, nullptr);
    SendMessageW(qtWindow, WM_DISPLAYCHANGE, 0, 0);
    HDC screen = GetDC(nullptr);
    const int depth = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    SendMessageW(qtWindow, WM_DISPLAYCHANGE, WPARAM(depth),
        MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
}
#else
bool RunXprop(const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), arguments);
    if (!xprop.waitForFinished(10000) || xprop.exitStatus() != QProcess::NormalExit
        || xprop.exitCode() != 0)
        return false;
    if (output)
        *output = xprop.readAllStandardOutput();
    return true;
}

bool SetWorkAreaProperty(const QString& value)
{
    return RunXprop(SetWorkAreaArguments(value));
}

// The original value, "" when the root window has none.
QString ReadWorkArea()
{
    QByteArray output;
    if (!RunXprop(
            { QStringLiteral("-root"), QStringLiteral("-notype"), QStringLiteral("_NET_WORKAREA") },
            &output))
        return QString();
    const QString text = QString::fromLocal8Bit(output).trimmed();
    const int equals = text.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : text.mid(equals + 1).trimmed();
}

void RestoreWorkArea(const QString& value)
{
    if (value.isEmpty())
        RunXprop({ QStringLiteral("-root"), QStringLiteral("-remove"),
            QStringLiteral("_NET_WORKAREA") });
    else
        SetWorkAreaProperty(value);
}
#endif

// Qt's xcb platform reads the available area from the root window's _NET_WORKAREA,
// which is what a taskbar reserves through its window manager, and so does wine for the
// windows platform. The property holds device pixels, Qt's geometry logical ones: they
// differ by the scale factor (QT_SCALE_FACTOR).
bool SetWorkArea(QScreen* screen, const QRect& area)
{
    const qreal ratio = screen->devicePixelRatio();
    if (!SetWorkAreaProperty(QStringLiteral("%1, %2, %3, %4")
                                 .arg(qRound(area.x() * ratio))
                                 .arg(qRound(area.y() * ratio))
                                 .arg(qRound(area.width() * ratio))
                                 .arg(qRound(area.height() * ratio))))
        return false;
#ifdef Q_OS_WIN
    // Not an OLE drop target, as Qt makes a top-level window of any other type: under wine
    // the registration stopped the program at times for good, inside COM's start of listening.
    QWindow window;
    window.setFlags(Qt::ToolTip);
    window.create();
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    return WaitFor([screen, area, hwnd] {
        ReadWorkAreaAgain(hwnd);
        return screen->availableGeometry() == area;
    });
#else
    // Qt reads X events on another thread: wait until the screen reports the change.
    return WaitFor([screen, area] { return screen->availableGeometry() == area; });
#endif
}

// What the screen shows. A Wayland client sees only its own windows: the compositor takes
// the picture (grim, on compositors with wlroots' screen copy).
QImage GrabScreen(QScreen* screen)
{
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return screen->grabWindow(0).toImage();
    QProcess grim;
    grim.start(QStringLiteral("grim"),
        { QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-") });
    if (!grim.waitForFinished(10000) || grim.exitStatus() != QProcess::NormalExit
        || grim.exitCode() != 0)
        return QImage();
    return QImage::fromData(grim.readAllStandardOutput(), "PPM");
}

// The screen once the slide has ended: two grabs in a row that agree, so that a busy
// machine, whose animation lags, does not leave a half-open popup in the picture.
QImage GrabSettledScreen(QScreen* screen)
{
    Wait(SlideDuration + 100);
    QImage previous = GrabScreen(screen);
    for (int attempt = 0; attempt < 30; ++attempt) {
        Wait(100);
        QImage current = GrabScreen(screen);
        if (current == previous)
            break;
        previous = std::move(current);
    }
    return previous;
}

// The grab is in device pixels, the corner's size logical: at a scale factor above 1 the
// picture has more pixels than the corner has logical ones.
QImage CropCorner(const QImage& screen, const Edge& edge, const QSize& size)
{
    const QSize pixels = size * screen.devicePixelRatio();
    const int x = edge.right ? screen.width() - pixels.width() : 0;
    const int y = edge.bottom ? screen.height() - pixels.height() : 0;
    return screen.copy(QRect(QPoint(x, y), pixels));
}

QImage SideBySide(const QImage& left, const QImage& right)
{
    constexpr int Gap = 12;
    const qreal ratio = left.devicePixelRatio();
    QImage both(left.width() + qRound(Gap * ratio) + right.width(),
        qMax(left.height(), right.height()), QImage::Format_RGB32);
    both.setDevicePixelRatio(ratio);
    both.fill(Qt::white);
    // The painter works in logical pixels, like the pictures' device pixel ratio.
    QPainter painter(&both);
    painter.drawImage(QPointF(0, 0), left);
    painter.drawImage(QPointF(left.width() / ratio + Gap, 0), right);
    return both;
}

} // namespace

ScreenshotTour::ScreenshotTour(ControlWindow& window)
    : window(window)
{ }

int ScreenshotTour::Run(const QString& directory)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // On Wayland the compositor's bars stay where they are and the popups' corner is fixed at
    // the bottom right: one corner, whatever the bars, in pictures of their own. The taskbar
    // moves through an X server's work area, which wine reads for the windows platform too.
    const QString platform = QGuiApplication::platformName();
    const bool x11 = platform == QLatin1String("xcb") || platform == QLatin1String("windows");
    if (!x11 && platform != QLatin1String("wayland")) {
        err << "nuvalet-demo: --screenshots needs an X11 display (the xcb platform, or the "
               "windows platform under wine) or a Wayland compositor with screen copy, not "
            << platform << Qt::endl;
        return 2;
    }
    const QString prefix = x11 ? QString() : QStringLiteral("wayland-");
    QDir dir(directory);
    if (!dir.mkpath(QStringLiteral("."))) {
        err << "nuvalet-demo: cannot create " << directory << Qt::endl;
        return 1;
    }

    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect full = screen->geometry();
#ifdef Q_OS_WIN
    // What wine read when its session started.
    const QRect originalArea = screen->availableGeometry();
#else
    const QString originalWorkArea = x11 ? ReadWorkArea() : QString();
#endif

    ScreenshotBackdrop backdrop(screen);
    backdrop.show();
    if (!WaitFor([&backdrop] {
            return backdrop.windowHandle() && backdrop.windowHandle()->isExposed();
        })) {
        err << "nuvalet-demo: the backdrop window was never exposed" << Qt::endl;
        return 1;
    }

    const struct
    {
        QString name;
        ControlWindow::Content content;
    } contents[] = {
        { QStringLiteral("standard"), ControlWindow::Content::StandardWidget },
        { QStringLiteral("flexible"), ControlWindow::Content::FlexibleWidget },
    };

    QStringList written;
    auto save = [&](const QImage& image, const QString& name) {
        const QString path = dir.absoluteFilePath(prefix + name);
        if (!image.save(path)) {
            err << "nuvalet-demo: cannot write " << path << Qt::endl;
            return false;
        }
        written << path;
        return true;
    };

    int result = 0;
    QImage panels[2];
    for (const Edge& edge : Edges) {
        if (!x11 && edge.name != QLatin1String("bottom"))
            continue;
        if (x11 && !SetWorkArea(screen, full.marginsRemoved(edge.taskbar))) {
            err << "nuvalet-demo: could not move the taskbar to the " << edge.name
                << " (is xprop installed?)" << Qt::endl;
            result = 1;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            window.SetContent(contents[i].content);
            window.ShowNotification();
            const QImage shot = GrabSettledScreen(screen);
            if (!save(CropCorner(shot, edge, CornerSize),
                    QStringLiteral("%1-%2.png").arg(contents[i].name, edge.name)))
                result = 1;
            // The README's picture: both popups above a taskbar at the bottom.
            if (edge.name == QLatin1String("bottom"))
                panels[i] = CropCorner(shot, edge, PanelSize);
        }
        if (result != 0)
            break;
    }
    if (result == 0 && !save(SideBySide(panels[0], panels[1]), QStringLiteral("popups.png")))
        result = 1;

    // Two notifications at once, stacked in the corner. A window's presenter is replaced
    // with its popup when the content changes: the flexible one comes from a second window.
    if (result == 0) {
        const Edge& bottom = Edges[0];
        if (x11 && !SetWorkArea(screen, full.marginsRemoved(bottom.taskbar))) {
            err << "nuvalet-demo: could not move the taskbar back to the bottom" << Qt::endl;
            result = 1;
        } else {
            window.SetContent(ControlWindow::Content::StandardWidget);
            window.ShowNotification();
            ControlWindow second;
            second.SetContent(ControlWindow::Content::FlexibleWidget);
            second.ShowNotification();
            if (!save(CropCorner(GrabSettledScreen(screen), bottom, StackSize),
                    QStringLiteral("stacked.png")))
                result = 1;
        }
    }

#ifdef Q_OS_WIN
    // Read by wine again, so that the next program of its session finds what the root window
    // holds.
    SetWorkArea(screen, originalArea);
#else
    if (x11)
        RestoreWorkArea(originalWorkArea);
#endif

    for (const QString& path : std::as_const(written))
        out << path << Qt::endl;
    if (result == 0)
        out << "nuvalet-demo: " << written.size() << " screenshots in " << dir.absolutePath()
            << Qt::endl;
    return result;
}
