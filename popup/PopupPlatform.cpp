// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "PopupPlatform.h"

#include "MissingPopupPlatform.h"
#include "TransientPopupPlatform.h"
#include "WindowsPopupPlatform.h"
#include "config-nuvalet.h"
#if NUVALET_WITH_LAYER_SHELL
#include "WaylandPopupPlatform.h"
#endif
#if NUVALET_WITH_X11
#include "X11PopupPlatform.h"
#endif

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace Tarkel::Nuvalet {

namespace {

PopupPlatform* CreatePlatform()
{
#if NUVALET_WITH_LAYER_SHELL
    const std::function<bool()> hasLayerShell = &WaylandPopupPlatform::CompositorHasLayerShell;
#else
    const std::function<bool()> hasLayerShell; // never asked
#endif
    // ChooseKind() names only the back ends built: the others have no case here.
    switch (PopupPlatform::ChooseKind(
        QGuiApplication::platformName(), PopupPlatform::BuiltBackEnds(), hasLayerShell)) {
#if NUVALET_WITH_X11
    case PopupPlatform::Kind::X11:
        return new X11PopupPlatform(qApp);
#endif
#if NUVALET_WITH_LAYER_SHELL
    case PopupPlatform::Kind::LayerShell:
        return new WaylandPopupPlatform(qApp);
#endif
    case PopupPlatform::Kind::TransientPopups:
        return new TransientPopupPlatform(qApp);
    case PopupPlatform::Kind::Windows:
        return new WindowsPopupPlatform(qApp);
    case PopupPlatform::Kind::Missing:
        return new MissingPopupPlatform(qApp);
    default:
        return new PopupPlatform(qApp);
    }
}

} // namespace

PopupPlatform* PopupPlatform::Instance()
{
    // A child of the application: a test or a host that makes a second QApplication gets a
    // platform of its own.
    static QPointer<PopupPlatform> instance;
    if (!instance)
        instance = CreatePlatform();
    return instance;
}

PopupPlatform::BackEnds PopupPlatform::BuiltBackEnds()
{
    BackEnds built;
    built.setFlag(BackEnd::X11, NUVALET_WITH_X11);
    built.setFlag(BackEnd::LayerShell, NUVALET_WITH_LAYER_SHELL);
    return built;
}

PopupPlatform::Kind PopupPlatform::ChooseKind(
    const QString& platformName, BackEnds built, const std::function<bool()>& hasLayerShell)
{
    if (platformName == QLatin1String("xcb"))
        return built.testFlag(BackEnd::X11) ? Kind::X11 : Kind::Missing;
    // "wayland-egl" and the like are the same plugin. Without layer surfaces, popups of the
    // host's window are the Wayland back end, always built: nothing is missing there.
    if (platformName.startsWith(QLatin1String("wayland"))) {
        if (built.testFlag(BackEnd::LayerShell) && hasLayerShell())
            return Kind::LayerShell;
        return Kind::TransientPopups;
    }
    if (platformName == QLatin1String("windows"))
        return Kind::Windows;
    return Kind::Qt;
}

PopupPlatform::PopupPlatform(QObject* parent)
    : QObject(parent)
{
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, [this] {
        WatchPrimaryScreen();
        Q_EMIT AreasChanged();
    });
    WatchPrimaryScreen();
}

PopupPlatform::~PopupPlatform() = default;

void PopupPlatform::WatchPrimaryScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Unique: the primary screen may become primary again, and would then be watched twice.
    connect(screen, &QScreen::geometryChanged, this, &PopupPlatform::AreasChanged,
        Qt::UniqueConnection);
    connect(screen, &QScreen::availableGeometryChanged, this, &PopupPlatform::AreasChanged,
        Qt::UniqueConnection);
}

void PopupPlatform::PrepareWindow(QWidget* /*window*/) { }

bool PopupPlatform::NeedsNewWindow(const QWidget* /*window*/) const
{
    return false;
}

bool PopupPlatform::BlendsTranslucentWindows() const
{
    return true;
}

ScreenAreas PopupPlatform::Areas() const
{
    // Without a screen (a platform that has none yet) both areas are empty, which places
    // the popup around the origin instead of dereferencing null.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return { screen->availableGeometry(), screen->geometry() };
}

void PopupPlatform::SetGeometry(QWidget* window, const QRect& geometry) const
{
    window->setGeometry(geometry);
}

int PopupPlatform::SmallestExtent() const
{
    return 0;
}

bool PopupPlatform::ShowsSlides() const
{
    return true;
}

namespace {

// QWidget::destroy() is protected, and is the one way to take its native window from a widget
// that lives on.
class NativeWindow : public QWidget
{
public:
    static void Destroy(QWidget* window) { (window->*&NativeWindow::destroy)(true, true); }
};

} // namespace

bool PopupPlatform::FitsCompositing(const QWidget* window) const
{
    return window->testAttribute(Qt::WA_WState_Created)
        && window->testAttribute(Qt::WA_TranslucentBackground) == BlendsTranslucentWindows();
}

void PopupPlatform::RemakeWindow(QWidget* window)
{
    if (window->testAttribute(Qt::WA_WState_Created))
        NativeWindow::Destroy(window);
    ApplyCompositingMode(window);
    PrepareWindow(window);
}

void PopupPlatform::ApplyCompositingMode(QWidget* window) const
{
    const bool translucent = BlendsTranslucentWindows();
    window->setAttribute(Qt::WA_TranslucentBackground, translucent);
    // Translucency also switched off the window's background; an opaque one paints it again.
    window->setAttribute(Qt::WA_NoSystemBackground, translucent);
    window->setAutoFillBackground(!translucent);
}

} // namespace Tarkel::Nuvalet
