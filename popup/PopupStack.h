// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_POPUPSTACK_H
#define NUVALET_POPUPSTACK_H

#include "ScreenPlacement.h"

#include <QRect>
#include <QSize>
#include <QtGlobal>

class QWidget;

namespace Tarkel::Nuvalet {

/**
 * Every popup of the process, and their places in the corner of the primary screen.
 *
 * A popup on the screen (from its show until its window hides) holds a place: the rectangle
 * its window takes at rest, this far from the corner. Places keep a margin between them and
 * stay inside the available area while there is room; whatever changes under them (a
 * content's size, the screen, its work area, the primary screen), the stack restores that with
 * the fewest moves: nearest the corner first, a popup keeps its place while it is still free
 * and otherwise takes the first free one.
 *
 * The stack also takes every popup's window down at application shutdown: a widget must not
 * outlive QApplication.
 */
class PopupStack
{
public:
    /**
     * One popup as the stack knows it: registered for its whole life, so that registering
     * cannot fail and a popup held in a static can still leave after every other static.
     */
    class Member
    {
    public:
        Member(const Member&) = delete;
        Member& operator=(const Member&) = delete;

        /** The popup's window. */
        virtual QWidget* Window() const = 0;
        /** Whether the popup is on the screen and holds a place. */
        virtual bool IsOnScreen() const = 0;
        /** The size of the popup's place: its content's minimum size. */
        virtual QSize FullSize() const = 0;
        /** The place changed: the window goes there. */
        virtual void PlaceChanged() = 0;
        /**
         * Takes the window down at shutdown; false when there was nothing left to take down.
         * May run host code, delete other popups and this one.
         */
        virtual bool ReleaseAtShutdown() = 0;

        /** The rectangle the window takes at rest; valid while it is on the screen. */
        QRect Place() const { return place; }
        /** The taskbar side, read from the same areas as the place. */
        TaskbarEdge Edge() const { return edge; }
        /** The rectangle its slides start or end with: the place collapsed on the taskbar side. */
        QRect Collapsed() const { return CollapsedRectangle(place, edge); }

    protected:
        Member();
        ~Member();

    private:
        friend class PopupStack;
        Member* previous = nullptr;
        Member* next = nullptr;
        int offset = 0; // from the corner, along the column
        quint64 order = 0; // when the offset was chosen
        QRect place;
        TaskbarEdge edge = TaskbarEdge::Bottom;
    };

    /**
     * Chooses the place of @p popup, which is about to show, after the others have been
     * brought up to date. One on the screen already keeps its place while it is free.
     * False when @p popup was deleted meanwhile, by host code that moving the others ran.
     */
    static bool Place(Member* popup);

    /**
     * Where @p popup is, for a slide that starts now: the popups on the screen are brought up
     * to date first; one not on the screen is put where its place would be today.
     * False when @p popup was deleted meanwhile.
     */
    static bool Refresh(Member* popup);

    /** Brings every place up to date with the screen and the popups' sizes. */
    static void Restore();

private:
    static bool RestoreAround(Member* popup);
    static void ReleaseAllWindows();
};

} // namespace Tarkel::Nuvalet

#endif // NUVALET_POPUPSTACK_H
