// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_DESKTOPSESSION_H
#define NUVALET_DESKTOPSESSION_H

#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <sys/types.h>
#include <xcb/xcb.h>

/**
 * A real desktop on the X server of the tests for as long as the object lives: a window
 * manager, and its panel, as Debian packages them (scripts/install-deps.sh), configured by
 * the files of tests/desktops, in a home directory of their own.
 *
 * Their processes share a process group, which is stopped on destruction, and they die
 * with a test that crashes. A window manager leaves properties on the root window that
 * would make the tests after it believe in a desktop that is gone: the root's properties
 * are put back as they were.
 */
class DesktopSession
{
public:
    /**
     * Starts desktop @p name and waits until its window manager owns the screen and shows
     * the windows mapped from then on, and its panel lies along an edge of it; see running.
     * Names: "i3" (i3bar at the bottom), "i3-top", "i3-polybar" (polybar at the bottom),
     * "i3-polybar-top", "openbox-tint2" (bottom), "xfwm4-xfce4-panel" (top) and "openbox"
     * (no panel).
     */
    explicit DesktopSession(const QString& name);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    /** The first program that desktop @p name needs and this machine lacks; else empty. */
    static QString MissingProgram(const QString& name);
    /** Whether a window manager owns the screen of the display already. */
    static bool WindowManagerOnDisplay();

    /** Where the panel lies, in X pixels of the root window; a null rectangle while it is gone. */
    QRect Panel() const;

    /** The panel goes as its user makes it go, and is gone; false if it stayed. */
    bool HidePanel();
    /** The panel comes back as its user brings it, and lies along its edge; false if not. */
    bool ShowPanel();

    /** The window manager's top-level window (its frame) around @p window, or @p window. */
    xcb_window_t TopLevelOf(xcb_window_t window) const;
    /** The root's children from the bottom of the stack to its top. */
    QVector<xcb_window_t> Stack() const;
    /** The window that has the X input focus. */
    xcb_window_t InputFocus() const;

    /** Whether the window manager and the panel, where the desktop has one, came up. */
    bool running = false;

private:
    struct Property
    {
        xcb_atom_t name;
        xcb_atom_t type;
        uint8_t format;
        QByteArray value;
    };

    pid_t Start(const QStringList& command, const QString& log);
    void StopAll();
    bool WindowManagerRuns() const;
    bool ShowsNewWindows() const;
    bool Viewable(xcb_window_t window) const;
    bool PanelInPlace() const;
    QVector<Property> RootProperties() const;
    void RestoreRootProperties();
    bool RunCommand(const QStringList& command) const;

    QTemporaryDir home;
    QStringList environment;
    QStringList panelCommand;
    QStringList hideCommand;
    QStringList showCommand;
    xcb_connection_t* connection;
    xcb_window_t root = XCB_WINDOW_NONE;
    QSize rootSize;
    xcb_atom_t windowManagerSelection = XCB_ATOM_NONE;
    xcb_atom_t typeAtom = XCB_ATOM_NONE;
    xcb_atom_t dockAtom = XCB_ATOM_NONE;
    QVector<Property> rootProperties;
    pid_t group = 0;
    pid_t panel = 0;
};

#endif // NUVALET_DESKTOPSESSION_H
