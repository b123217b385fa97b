// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "WaylandPopupPlatform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <LayerShellQt/Window>
#include <cstring>
#include <wayland-client.h>

namespace Tarkel::Nuvalet {

namespace {

void AnnounceGlobal(void* data, wl_registry* /*registry*/, uint32_t /*name*/, const char* interface,
    uint32_t /*version*/)
{
    if (std::strcmp(interface, "zwlr_layer_shell_v1") == 0)
        *static_cast<bool*>(data) = true;
}

void RemoveGlobal(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) { }

const wl_registry_listener RegistryListener = { AnnounceGlobal, RemoveGlobal };

// The name of the output a popup's layer surface is made for, kept on its QWindow.
constexpr char OutputProperty[] = "_nuvalet_output";

const LayerShellQt::Window::Anchors AllEdges
    = LayerShellQt::Window::Anchors(LayerShellQt::Window::AnchorTop)
    | LayerShellQt::Window::AnchorBottom | LayerShellQt::Window::AnchorLeft
    | LayerShellQt::Window::AnchorRight;

} // namespace

bool WaylandPopupPlatform::CompositorHasLayerShell()
{
    auto* wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
    wl_display* display = wayland ? wayland->display() : nullptr;
    if (!display)
        return false;
    // A registry of its own on a queue of its own: Qt's queue, read by Qt's thread, never sees
    // the events, and Qt's registry is left alone.
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    bool found = false;
    wl_registry_add_listener(registry, &RegistryListener, &found);
    const bool answered = wl_display_roundtrip_queue(display, queue) >= 0;
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(wrapper);
    wl_event_queue_destroy(queue);
    return answered && found;
}

WaylandPopupPlatform::WaylandPopupPlatform(QObject* parent)
    : PopupPlatform(parent)
{
    // Queued: Qt moves the windows off a screen that went away before it is told.
    connect(qApp, &QGuiApplication::primaryScreenChanged, this,
        &WaylandPopupPlatform::FollowPrimaryOutput, Qt::QueuedConnection);
    MakeProbe();
}

WaylandPopupPlatform::~WaylandPopupPlatform() = default;

void WaylandPopupPlatform::MakeProbe()
{
    probe.reset();
    room = QSize();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    probe = std::make_unique<QWindow>(screen);
    // A tool tip keeps no application running once its last window closes.
    probe->setFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput
        | Qt::WindowDoesNotAcceptFocus);
    // Any size the compositor gives differs from this one, and Qt's default of 500x500 is a
    // size an output's room could have.
    probe->resize(1, 1);
    probe->create();
    LayerShellQt::Window* layer = LayerShellQt::Window::get(probe.get());
    layer->setScope(QStringLiteral("nuvalet-usable-area"));
    layer->setLayer(LayerShellQt::Window::LayerBackground);
    layer->setAnchors(AllEdges);
    // Zero: sized to what the other surfaces' zones leave, reserving none itself.
    layer->setExclusiveZone(0);
    layer->setKeyboardInteractivity(LayerShellQt::Window::KeyboardInteractivityNone);
    layer->setCloseOnDismissed(false);
    // Nothing is ever painted: the surface gets its configure events, and never a buffer that
    // would map it.
    connect(probe.get(), &QWindow::widthChanged, this, &WaylandPopupPlatform::ProbeResized);
    connect(probe.get(), &QWindow::heightChanged, this, &WaylandPopupPlatform::ProbeResized);
    probe->show();
}

void WaylandPopupPlatform::ProbeResized()
{
    // Width and height change at once: the first of the two signals sees both.
    const QSize size = probe->size();
    if (size == room || size.isEmpty())
        return;
    room = size;
    Q_EMIT AreasChanged();
}

void WaylandPopupPlatform::FollowPrimaryOutput()
{
    // The base class restacked the popups for the new output when it changed; their surfaces
    // move there now, and the probe too.
    MakeProbe();
    Q_EMIT AreasChanged();
    Q_EMIT WindowsOutdated();
}

void WaylandPopupPlatform::PrepareWindow(QWidget* window)
{
    // The shell integration of a window is chosen when its native window is made and fixed
    // once it is first shown.
    window->winId();
    QWindow* handle = window->windowHandle();
    // A layer surface is made for one output: the primary one now.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        handle->setScreen(screen);
        handle->setProperty(OutputProperty, screen->name());
    }
    LayerShellQt::Window* layer = LayerShellQt::Window::get(handle);
    // Kept while it lives: it goes with the native window, which a new one may replace.
    layers.insert(window, layer);
    connect(layer, &QObject::destroyed, this, [this, window, layer] {
        if (layers.value(window) == layer)
            layers.remove(window);
    });
    // The namespace by which compositors' rules tell notifications from panels and docks.
    layer->setScope(QStringLiteral("notifications"));
    layer->setLayer(LayerShellQt::Window::LayerTop);
    layer->setAnchors(LayerShellQt::Window::Anchors(LayerShellQt::Window::AnchorBottom)
        | LayerShellQt::Window::AnchorRight);
    // Zero: the compositor keeps the popup clear of the bars' zones and reserves none for it.
    layer->setExclusiveZone(0);
    // layer-shell-qt's default, on demand, would take the keyboard from the host at a click.
    layer->setKeyboardInteractivity(LayerShellQt::Window::KeyboardInteractivityNone);
    // A surface dismissed with its output gets a new one on the next (NeedsNewWindow()); a
    // close would read as the application's shutdown.
    layer->setCloseOnDismissed(false);
    layer->setMargins(CornerMargins(Areas(), window->geometry()));
}

bool WaylandPopupPlatform::NeedsNewWindow(const QWidget* window) const
{
    const QWindow* handle = window->windowHandle();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return handle && screen && handle->property(OutputProperty).toString() != screen->name();
}

ScreenAreas WaylandPopupPlatform::Areas() const
{
    // Qt gives a layer surface the whole output as its available area, and tells no bar. The
    // probe tells the room's size but not its place, so the corner stays at the bottom right:
    // margins count from the room's edges, where the compositor puts the popup anyway.
    const QRect output = PopupPlatform::Areas().full;
    if (room.isEmpty())
        return BottomCornerAreas(output);
    return BottomCornerAreas(QRect(output.topLeft(), room.boundedTo(output.size())));
}

void WaylandPopupPlatform::SetGeometry(QWidget* window, const QRect& geometry) const
{
    // Qt keeps the rectangle, from which PrepareWindow() takes the first margins.
    window->setGeometry(geometry);
    // Only a window made a layer surface by PrepareWindow(): asking LayerShellQt::Window::get()
    // of another would make it one.
    if (LayerShellQt::Window* layer = layers.value(window))
        layer->setMargins(CornerMargins(Areas(), geometry));
}

} // namespace Tarkel::Nuvalet
