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
        Missing, // MissingPopupPlatform: the platform's own back end was not built
    };

    /** The back ends that need more than Qt, and so may be left out of a build. */
    enum class BackEnd
    {
        X11 = 0x1,
        LayerShell = 0x2,
    };
    Q_DECLARE_FLAGS(BackEnds, BackEnd)

    /** The process's platform; never null while a QGuiApplication exists. */
    static PopupPlatform* Instance();

    /** The back ends this build of the library has. */
    static BackEnds BuiltBackEnds();

    /**
     * The back end for Qt's platform plugin @p platformName in a library built with @p built;
     * @p hasLayerShell asks the compositor, and only on Wayland with the layer shell built.
     */
    static Kind ChooseKind(
        const QString& platformName, BackEnds built, const std::function<bool()>& hasLayerShell);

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
     * Cheap enough to be asked at every show. Qt does not tell; every window system it runs
     * on does, apart from X11 without a compositing manager, which has a back end of its own.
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

    /**
     * Whether @p window has a native window made for the compositing now: Qt picks a window's
     * visual once, when it makes the native window.
     */
    bool FitsCompositing(const QWidget* window) const;

    /**
     * Gives the hidden @p window a native window that fits the compositing now: the old one
     * destroyed, the window made translucent where BlendsTranslucentWindows() and opaque
     * otherwise, and prepared (PrepareWindow()).
     */
    void RemakeWindow(QWidget* window);

Q_SIGNALS:
    /** BlendsTranslucentWindows() may answer differently now. */
    void CompositingChanged();
    /** Areas() may answer differently now: the screen, its work area or the primary screen. */
    void AreasChanged();
    /** NeedsNewWindow() may answer differently now for a popup on the screen. */
    void WindowsOutdated();

private:
    void WatchPrimaryScreen();
    void ApplyCompositingMode(QWidget* window) const;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PopupPlatform::BackEnds)

} // namespace Tarkel::Nuvalet

#endif // NUVALET_POPUPPLATFORM_H
