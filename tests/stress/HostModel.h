// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_HOSTMODEL_H
#define NUVALET_HOSTMODEL_H

#include "PopupModel.h"

#include <Nuvalet/IPresenter.h>
#include <Nuvalet/NotificationPopup.h>

#include <QPair>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class FakeNotification;
class SimulationReport;

/**
 * What the library should have done with a host's presenters, bare popups and
 * notifications: a PopupModel for each popup window, the place it takes in the stack, the
 * close reports each bare popup's callbacks should have had, and the windows that must be
 * gone. The host keeps it up to date as it calls the library; the invariants compare it with
 * what the library did.
 */
class HostModel
{
public:
    using CloseReason = Tarkel::Nuvalet::NotificationPopup::CloseReason;

    /** A notification of the host and what the library should have done with it. */
    struct Notification
    {
        std::shared_ptr<FakeNotification> host; // empty once a passing one was shown
        std::weak_ptr<FakeNotification> object;
        QString title;
        bool passing = false;
        bool gone = false; // a passing one, seen destroyed
        int widgetsBuilt = 0;
        int launches = 0;
        int remindLaters = 0;
    };

    /** A popup window found on the screen and what it should be doing. */
    struct Popup
    {
        QPointer<QWidget> window;
        QPointer<QWidget> content;
        QSize minimum;
        PopupModel model;
        Notification* notification = nullptr; // what a presenter's content holds
        int lastWidth = 0;
        int offset = 0; // from the corner, chosen when it was shown
        quint64 order = 0; // when that offset was chosen: of two at one offset, the first stays
        bool overOthers = false; // shown when the column had no room left
        bool movedWhileSliding = false; // its slide goes on to a new place: no straight path
        bool contentGone = false; // destroyed under the popup, which never shows again
    };

    /** What a bare popup's on-closed callback does besides recording the close. */
    enum class OnClosed
    {
        Record,
        DeletePopup,
        ShowAgain,
        ReplaceItself
    };

    struct PresenterSlot
    {
        std::shared_ptr<Tarkel::Nuvalet::IPresenter> presenter;
        int timeout = 0;
        bool flexible = false;
        QString name;
        Notification* notification = nullptr;
        std::unique_ptr<Popup> popup;
        std::vector<Notification*> shownBefore;
    };

    struct BareSlot
    {
        std::unique_ptr<Tarkel::Nuvalet::NotificationPopup> popup;
        std::unique_ptr<Popup> record;
        std::unique_ptr<QWidget> returnedContent; // given back by a popup that did not own it
        bool ownsWidget = false;
        int generation = -1; // of the on-closed callback; -1 for none
        OnClosed onClosed = OnClosed::Record;
        int nextGeneration = -1; // of the callback that one replacing itself installs
        bool shownAgainByCallback = false; // during the current step
        qint64 shownAgainAt = 0;
        QVector<QPair<int, CloseReason>> reported;
        QVector<QPair<int, CloseReason>> expected;
    };

    static constexpr int PresenterCount = 3;
    static constexpr int BareCount = 3;

    /**
     * Failures go to @p report. @p keepsGivenBack tells whether the host keeps content that a
     * deleted popup gave back, for the next popup of that slot.
     */
    HostModel(SimulationReport& report, std::function<bool()> keepsGivenBack);

    /** Where a popup stands: the corner's full rectangle, moved up by its offset. */
    static QRect Place(const Popup& popup);
    /**
     * The stacking rule written out the slow way: a place keeps the margin to every other
     * place and to the top of the available area (the corner is at the bottom right here).
     */
    static bool IsFree(const QRect& place, const QVector<QRect>& taken);

    /** Every popup a presenter or bare slot holds, shown or not. */
    std::vector<Popup*> LivePopups();
    /** Chooses the offset of a popup being shown, as the stacking rule says. */
    void PlaceOnShow(Popup& popup, bool wasOnScreen);
    /**
     * Restores the stacking rule once @p resized, which stood at @p before, took its new
     * size: nearest the corner first, a popup keeps its place while that is free of those
     * kept before it (two that nothing moved excepted); the others take the first free places.
     */
    void RestorePlaces(const Popup& resized, const QRect& before);
    /** A presenter's popup replaced or dropped: gone at once, or withdrawn from its action. */
    void Retire(std::unique_ptr<Popup> popup);
    /** The model's side of a bare popup's close report, and of what its callback did. */
    void ExpectReport(int index, CloseReason reason);
    /**
     * The model's side of a bare popup deleted, by the host or from its callback: its window
     * goes, owned content with it, other content comes back parentless and hidden.
     */
    void ForgetBare(int index);
    /** The model's side of a bare popup's content destroyed under it; whether it was on screen. */
    bool ContentGone(int index);
    /** The model's side of the animation clock moving by @p ms. */
    void Advance(int ms);
    /** The posted events ran: withdrawn popups are deleted now. */
    void WithdrawnDeleted();

    std::vector<std::unique_ptr<Notification>> notifications;
    std::array<PresenterSlot, PresenterCount> presenters;
    std::array<BareSlot, BareCount> bares;
    std::vector<std::unique_ptr<Popup>> withdrawn; // hidden, deleted from the event loop
    std::vector<QPointer<QWidget>> mustBeGone;
    QWidget* contentInAction = nullptr;

private:
    /** The places of the popups on screen, but @p except. */
    QVector<QRect> PlacesTaken(const Popup* except);
    void PlaceShownAgain(Popup& popup, const QVector<QRect>& leftDuringStep);

    SimulationReport& report;
    const std::function<bool()> keepsGivenBack;
    quint64 lastOrder = 0;
};

#endif // NUVALET_HOSTMODEL_H
