// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_POPUPPLATFORM_H
#define NUVALET_POPUPPLATFORM_H

#include "ScreenPlacement.h"

#include <QObject>

#include <functional>

class QRect;
class QString;
class QWidget;

namespace Tarkel::Nuvalet {

/**
 * What a popup needs from the window system it runs on. The base class answers from what Qt
 * alone tells, which is right wherever Qt's own answers are (macOS, offscreen); a window
 * system that Qt does not tell enough about, or whose windows need more, has a back end of
 * its own. Placement
 * arithmetic stays in ScreenPlacement.h, shared by all.
 *
 * One instance serves all popups of the process, made for the running QGuiApplication on
 * first use and chosen by its platform plugin and by what the library was built with.
 */
class PopupPlatform : public QObject
{
    Q_OBJECT

public:
    /** The back ends, by the class that Instance() makes. */
    enum class Kind
    {
        Qt, // PopupPlatform
        X11, // X11PopupPlatform
        LayerShell, // WaylandPopupPlatform
        TransientPopups, // TransientPopupPlatform
        Windows, // WindowsPopupPlatform
    };

    /** The process's platform; never null while a QGuiApplication exists. */
    static PopupPlatform* Instance();

    /**
     * The back end for Qt's platform plugin @p platformName among those the library was built
     * with; @p hasLayerShell asks the compositor, and only on Wayland.
     */
    static Kind ChooseKind(const QString& platformName, const std::function<bool()>& hasLayerShell);

    /** What Qt alone tells; use Instance() instead, which picks the running platform's. */
    explicit PopupPlatform(QObject* parent);
    ~PopupPlatform() override;

    /**
     * Makes @p window a notification window. Called for each native window a popup gets,
     * before it is first shown; it may create the native window.
     */
    virtual void PrepareWindow(QWidget* window);

    /**
     * Whether the native window of @p window, a popup's made by PrepareWindow(), can no longer
     * show it and must be replaced, as one of a visual that the compositing no longer fits is.
     */
    virtual bool NeedsNewWindow(const QWidget* window) const;

    /**
     * Whether the window system blends a translucent window with what lies behind it now.
     * Cheap enough to be asked at every show.
     */
    virtual bool BlendsTranslucentWindows() const;

    /** The primary screen's areas now; both empty on a platform without a screen. */
    virtual ScreenAreas Areas() const;

    /** Puts @p window at @p geometry: a frame of a slide, or its place at rest. */
    virtual void SetGeometry(QWidget* window, const QRect& geometry) const;

    /**
     * The smallest height or width a frame of a slide may have: a window system that cannot
     * show a smaller one would show something larger, outside the popup's place.
     */
    virtual int SmallestExtent() const;

    /**
     * Whether a shown window shows every frame of a slide. Where it does not (it would keep the
     * size it was first shown with), popups appear and leave without one.
     */
    virtual bool ShowsSlides() const;

    /** Makes @p window translucent where BlendsTranslucentWindows(), opaque otherwise. */
    void ApplyCompositingMode(QWidget* window) const;

Q_SIGNALS:
    /** BlendsTranslucentWindows() may answer differently now. */
    void CompositingChanged();
    /** Areas() may answer differently now: the screen, its work area or the primary screen. */
    void AreasChanged();
    /** NeedsNewWindow() may answer differently now for a popup on the screen. */
    void WindowsOutdated();

private:
    void WatchPrimaryScreen();
};

} // namespace Tarkel::Nuvalet

#endif // NUVALET_POPUPPLATFORM_H
