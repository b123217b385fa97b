// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_X11POPUPPLATFORM_H
#define NUVALET_X11POPUPPLATFORM_H

#include "PopupPlatform.h"

#include <QAbstractNativeEventFilter>

#include <memory>
#include <xcb/xcb.h>

namespace Tarkel::Nuvalet {

class X11DockStruts;

/**
 * Qt's xcb platform: what the X server knows and Qt does not say. Everything a popup asks
 * is answered from what was read before; the answers follow the events that reach Qt's X
 * connection, so that showing a popup costs no round trip to the server.
 */
class X11PopupPlatform : public PopupPlatform, private QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit X11PopupPlatform(QObject* parent);
    ~X11PopupPlatform() override;

    /** Types the window as a notification. */
    void PrepareWindow(QWidget* window) override;

    /** Whether a compositing manager runs on the X screen of Qt's primary screen. */
    bool BlendsTranslucentWindows() const override;

    /**
     * Qt's answer where the window manager publishes a work area; where it manages windows
     * without one (i3), the screen less what docks reserve with their struts.
     */
    ScreenAreas Areas() const override;

private:
#if QT_VERSION_MAJOR == 5
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;
#else
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
#endif
    void ReadWorkAreaSupport();

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t compositingSelection = XCB_ATOM_NONE;
    xcb_atom_t supportedAtom = XCB_ATOM_NONE;
    xcb_atom_t workAreaAtom = XCB_ATOM_NONE;
    xcb_atom_t windowTypeAtom = XCB_ATOM_NONE;
    xcb_atom_t notificationTypeAtom = XCB_ATOM_NONE;
    // The first event number of the XFixes extension; 0 without it.
    uint8_t xfixesEvents = 0;
    bool compositing = false;
    // Watches the docks while the window manager publishes no work area.
    std::unique_ptr<X11DockStruts> struts;
    QByteArray displayName;
    int screenNumber = 0;
};

} // namespace Tarkel::Nuvalet

#endif // NUVALET_X11POPUPPLATFORM_H
