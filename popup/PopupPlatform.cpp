// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "PopupPlatform.h"

#include "TransientPopupPlatform.h"
#ifdef NUVALET_HAVE_LAYER_SHELL
#include "WaylandPopupPlatform.h"
#endif
#include "WindowsPopupPlatform.h"
#ifdef NUVALET_HAVE_X11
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
#ifdef NUVALET_HAVE_LAYER_SHELL
    const std::function<bool()> hasLayerShell = &WaylandPopupPlatform::CompositorHasLayerShell;
#else
    const std::function<bool()> hasLayerShell; // never asked
#endif
    switch (PopupPlatform::ChooseKind(QGuiApplication::platformName(), hasLayerShell)) {
#ifdef NUVALET_HAVE_X11
    case PopupPlatform::Kind::X11:
        return new X11PopupPlatform(qApp);
#endif
#ifdef NUVALET_HAVE_LAYER_SHELL
    case PopupPlatform::Kind::LayerShell:
        return new WaylandPopupPlatform(qApp);
#endif
    case PopupPlatform::Kind::TransientPopups:
        return new TransientPopupPlatform(qApp);
    case PopupPlatform::Kind::Windows:
        return new WindowsPopupPlatform(qApp);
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

PopupPlatform::Kind PopupPlatform::ChooseKind(
    const QString& platformName, const std::function<bool()>& hasLayerShell)
{
#ifdef NUVALET_HAVE_X11
    if (platformName == QLatin1String("xcb"))
        return Kind::X11;
#endif
    // "wayland-egl" and the like are the same plugin.
    if (platformName.startsWith(QLatin1String("wayland"))) {
#ifdef NUVALET_HAVE_LAYER_SHELL
        if (hasLayerShell())
            return Kind::LayerShell;
#else
        Q_UNUSED(hasLayerShell)
#endif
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
    // Every window system composites translucent windows but X11 without a compositing
    // manager; a build without the X11 back end cannot ask, and an opaque popup is readable
    // on every X11 desktop.
    return QGuiApplication::platformName() != QLatin1String("xcb");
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

void PopupPlatform::ApplyCompositingMode(QWidget* window) const
{
    const bool translucent = BlendsTranslucentWindows();
    window->setAttribute(Qt::WA_TranslucentBackground, translucent);
    // Translucency also switched off the window's background; an opaque one paints it again.
    window->setAttribute(Qt::WA_NoSystemBackground, translucent);
    window->setAutoFillBackground(!translucent);
}

} // namespace Tarkel::Nuvalet
