// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "PopupStack.h"

#include "PopupPlatform.h"
#include "ScreenPlacement.h"

#include <QCoreApplication>
#include <QPair>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include <algorithm>
#include <tuple>

namespace Tarkel::Nuvalet {

namespace {

// An intrusive list of plain pointers: registering cannot fail, and popups held in statics
// can still leave it after every other static is gone.
PopupStack::Member* firstMember = nullptr;
bool shutdownRoutineAdded = false;

// A host that makes a second QApplication gets a platform of its own, watched in turn.
QPointer<PopupPlatform> watchedPlatform;

// Counts the places chosen: of two popups at one offset, the one there first keeps it.
quint64 lastOrder = 0;

void WatchAreas(PopupPlatform* platform)
{
    if (watchedPlatform == platform)
        return;
    watchedPlatform = platform;
    QObject::connect(platform, &PopupPlatform::AreasChanged, platform, &PopupStack::Restore);
}

} // namespace

PopupStack::Member::Member()
{
    next = firstMember;
    if (firstMember)
        firstMember->previous = this;
    firstMember = this;

    if (!shutdownRoutineAdded) {
        shutdownRoutineAdded = true;
        qAddPostRoutine(&ReleaseAllWindows);
    }
}

PopupStack::Member::~Member()
{
    if (previous)
        previous->next = next;
    else
        firstMember = next;
    if (next)
        next->previous = previous;
}

void PopupStack::ReleaseAllWindows()
{
    shutdownRoutineAdded = false;
    // Taking a window down may run host code (content that goes with it may take a
    // notification, a presenter and other popups along), so the walk starts again after each.
    for (Member* member = firstMember; member;) {
        if (member->ReleaseAtShutdown())
            member = firstMember;
        else
            member = member->next;
    }
}

bool PopupStack::Place(Member* popup)
{
    PopupPlatform* platform = PopupPlatform::Instance();
    WatchAreas(platform);
    if (!RestoreAround(popup))
        return false;
    const ScreenAreas areas = platform->Areas();
    QVector<QRect> taken;
    for (const Member* other = firstMember; other; other = other->next) {
        if (other != popup && other->IsOnScreen())
            taken.append(other->place);
    }
    // One shown again keeps its place while that is free, however much room opened nearer
    // the corner.
    if (popup->IsOnScreen() && IsFreePlace(areas, popup->place, taken))
        return true;
    const QSize size = popup->FullSize();
    popup->offset = StackOffset(areas, size, taken);
    popup->place = StackedRectangle(areas, size, popup->offset);
    popup->edge = DetectTaskbarEdge(areas);
    popup->order = ++lastOrder;
    return true;
}

bool PopupStack::Refresh(Member* popup)
{
    if (popup->IsOnScreen())
        return RestoreAround(popup);
    const ScreenAreas areas = PopupPlatform::Instance()->Areas();
    popup->place = StackedRectangle(areas, popup->FullSize(), popup->offset);
    popup->edge = DetectTaskbarEdge(areas);
    return true;
}

bool PopupStack::RestoreAround(Member* popup)
{
    // Moving the others runs their contents' event handlers: host code, which may delete
    // this popup too.
    const QPointer<QWidget> window = popup->Window();
    Restore();
    return !window.isNull();
}

void PopupStack::Restore()
{
    QVector<Member*> members;
    for (Member* member = firstMember; member; member = member->next) {
        if (member->IsOnScreen())
            members.append(member);
    }
    std::sort(members.begin(), members.end(), [](const Member* a, const Member* b) {
        return std::tie(a->offset, a->order) < std::tie(b->offset, b->order);
    });

    const ScreenAreas areas = PopupPlatform::Instance()->Areas();
    QVector<StackedPopup> stacked;
    for (const Member* member : std::as_const(members))
        stacked.append({ member->FullSize(), member->offset, member->place });
    const QVector<RestoredPlace> restored = RestoreStack(areas, stacked);
    const TaskbarEdge edge = DetectTaskbarEdge(areas);

    // Every place is settled before any window moves: moving one runs its content's event
    // handlers, host code that may delete popups. Those that kept their offsets move first.
    QVector<QPair<Member*, QPointer<QWidget>>> moved;
    for (const bool kept : { true, false }) {
        for (int i = 0; i < members.size(); ++i) {
            Member* member = members.at(i);
            const RestoredPlace& place = restored.at(i);
            if (place.kept != kept)
                continue;
            member->offset = place.offset;
            member->edge = edge;
            if (member->place != place.place) {
                member->place = place.place;
                moved.append({ member, member->Window() });
            }
        }
    }
    for (const auto& [member, window] : std::as_const(moved)) {
        if (window)
            member->PlaceChanged();
    }
}

} // namespace Tarkel::Nuvalet
