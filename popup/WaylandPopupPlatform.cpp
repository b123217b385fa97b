// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "WaylandPopupPlatform.h"

#include <QGuiApplication>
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
{ }

WaylandPopupPlatform::~WaylandPopupPlatform() = default;

void WaylandPopupPlatform::PrepareWindow(QWidget* window)
{
    // The shell integration of a window is chosen when its native window is made and fixed
    // once it is first shown.
    window->winId();
    LayerShellQt::Window* layer = LayerShellQt::Window::get(window->windowHandle());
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
    layer->setMargins(CornerMargins(Areas(), window->geometry()));
}

ScreenAreas WaylandPopupPlatform::Areas() const
{
    // Qt gives a layer surface the whole output as its available area, and tells no bar: the
    // corner is fixed, and the compositor moves it clear of the bars.
    return BottomCornerAreas(PopupPlatform::Areas().full);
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
