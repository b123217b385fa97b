// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_HOSTSIMULATION_H
#define NUVALET_HOSTSIMULATION_H

#include "PopupModel.h"
#include "TestAnimationDriver.h"
#include "WarningRecorder.h"

#include <Nuvalet/IPresenter.h>
#include <Nuvalet/NotificationPopup.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVector>
#include <QWidget>

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <vector>

class FakeNotification;

/**
 * A host that drives the library at random: three presenters from the factory and three
 * bare popups, shown, hidden, clicked, hovered, re-timed, destroyed and rebuilt, with
 * actions that call back into the presenters, while the animation clock and real time
 * move on. After every operation the library's windows, close reports and references to
 * the notifications are compared with a reference model of what they should be.
 *
 * The library is seen only as a host sees it: through its public API, the application's
 * top-level widgets of the popup class, their content widgets, visibility and geometry.
 *
 * Real time passes only in Wait operations, the only ones that run the event loop; each
 * lets every short countdown armed so far fire, and none of the long ones.
 */
class HostSimulation
{
public:
    explicit HostSimulation(quint32 seed);
    ~HostSimulation();
    HostSimulation(const HostSimulation&) = delete;
    HostSimulation& operator=(const HostSimulation&) = delete;

    /** Runs one random operation and checks the outcome; false from the first divergence. */
    bool RunOperation();
    /** Drops every presenter and popup and checks that nothing is left behind. */
    bool TearDown();

    /** What diverged, with the seed and the operations that led there. */
    QString Failure() const;
    QString Statistics() const;

private:
    enum class Action
    {
        Launch,
        RemindLater
    };

    /** What a host does from inside an action it was called for. */
    enum class Reaction
    {
        Nothing,
        ShowOnSamePresenter,
        HideOnSamePresenter,
        DropSamePresenter,
        ShowOnOtherPresenter,
        DropOtherPresenter
    };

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
        QVector<QPair<int, Tarkel::Nuvalet::NotificationPopup::CloseReason>> reported;
        QVector<QPair<int, Tarkel::Nuvalet::NotificationPopup::CloseReason>> expected;
    };

    struct PendingAction
    {
        Notification* notification = nullptr;
        Action action = Action::Launch;
        bool expected = true; // false: no action may run at all
        Reaction reaction = Reaction::Nothing;
        int presenter = 0;
        int other = 0;
        bool ran = false;
        QString description; // of what the host did inside the action
    };

    static constexpr int PresenterCount = 3;
    static constexpr int BareCount = 3;

    QString RunRandomOperation();
    QString PresenterShow();
    QString PresenterHide();
    QString PresenterTimeout();
    QString PresenterClick();
    QString FlexiblePress();
    QString PresenterDrop();
    QString Hover();
    QString BareShow();
    QString BareHide();
    QString BareTimeout();
    QString BareContentClose();
    QString BareCallback();
    QString BareDestroy();
    QString BareContentGoes();
    QString BareResize();
    QString StepAnimations();
    QString Wait();

    QString CreatePresenter(int index);
    QString ShowOn(int index, Notification* notification);
    QString HideOn(int index, Notification* notification);
    QString DropPresenter(int index);
    QString CreateBare(int index);
    void Retire(std::unique_ptr<Popup> popup);
    void SetBareCallback(int index, OnClosed onClosed);
    /** The model's side of a bare popup's close report, and of what its callback did. */
    void ExpectReport(int index, Tarkel::Nuvalet::NotificationPopup::CloseReason reason);
    /**
     * The model's side of a bare popup deleted, by the host or from its callback: its window
     * goes, owned content with it, other content comes back parentless and hidden.
     */
    void ForgetBare(int index);

    /** Where a popup stands: the corner's full rectangle, moved up by its offset. */
    static QRect Place(const Popup& popup);
    /** The places of the popups on screen, but @p except. */
    QVector<QRect> PlacesTaken(const Popup* except);
    /** Chooses the offset of a popup being shown, as the stacking rule says. */
    void PlaceOnShow(Popup& popup, bool wasOnScreen);
    void PlaceShownAgain(Popup& popup, const QVector<QRect>& leftDuringStep);
    /**
     * Restores the stacking rule once @p resized, which stood at @p before, took its new
     * size: nearest the corner first, a popup keeps its place while that is free of those
     * kept before it (two that nothing moved excepted); the others take the first free places.
     */
    void RestorePlaces(const Popup& resized, const QRect& before);
    QString RunContentAction(
        int index, QWidget* target, Qt::MouseButton button, bool click, Action action);
    void OnAction(Notification* notification, Action action);

    Notification* NewNotification(const QString& title, bool passing);
    Notification* PickForShow();
    Notification* PickForHide(int index);
    int PickTimeout();
    int Pick(int bound);
    bool Chance(int percent);
    qint64 Now() const;

    std::vector<Popup*> LivePopups();
    void CheckAll();
    void CheckPopup(Popup& popup, const char* kind, int index);
    void Expect(bool condition, const char* what);
    /** Like Expect(), but the message is built only on failure. */
    template <typename Describe>
    void Expect(bool condition, const Describe& describe)
    {
        if (!condition)
            Fail(describe());
    }
    void Fail(const QString& what);

    WarningRecorder recorder; // first in, last out: it sees everything the run prints
    const quint32 seed;
    std::mt19937 random;
    TestAnimationDriver driver { TestAnimationDriver::Events::PostedOnly };
    QElapsedTimer clock;
    QString previousStyleSheet;

    std::vector<std::unique_ptr<Notification>> notifications;
    std::vector<Notification*> pool;
    std::vector<Notification*> twins;
    std::array<PresenterSlot, PresenterCount> presenters;
    std::array<BareSlot, BareCount> bares;
    std::vector<std::unique_ptr<Popup>> withdrawn; // hidden, deleted from the event loop
    std::vector<QPointer<QWidget>> mustBeGone;

    std::optional<PendingAction> pending;
    QWidget* contentInAction = nullptr;
    bool stepping = false; // inside the driver's step in StepAnimations()
    bool shownAgainThisStep = false; // one callback at most shows its popup again per step
    qint64 operationStart = 0;
    int operation = 0;
    int passingCount = 0;
    int lastGeneration = 0;
    quint64 lastOrder = 0;
    std::deque<QString> recent;
    QString failure;

    struct
    {
        int countdownsFired = 0;
        int slideOutsEnded = 0;
        int reports = 0;
        int slideEndsObserved = 0;
        int actions = 0;
        int reactions = 0;
        int withdrawn = 0;
        int waitedMs = 0;
        int stacked = 0;
        int overOthers = 0;
        int deletedByCallback = 0;
        int shownAgainByCallback = 0;
        int contentsGone = 0;
        int resized = 0;
        int movedByResize = 0;
    } stats;
};

#endif // NUVALET_HOSTSIMULATION_H
