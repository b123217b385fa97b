// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_HOSTSIMULATION_H
#define NUVALET_HOSTSIMULATION_H

#include "HostInvariants.h"
#include "HostModel.h"
#include "SimulationReport.h"
#include "TestAnimationDriver.h"
#include "WarningRecorder.h"

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <optional>
#include <random>
#include <vector>

/**
 * A host that drives the library at random: three presenters from the factory and three
 * bare popups, shown, hidden, clicked, hovered, re-timed, destroyed and rebuilt, with
 * actions that call back into the presenters, while the animation clock and real time
 * move on. It keeps a model of what the library should have done up to date, and after
 * every operation checks the library against it.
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
    QString Failure() const { return report.Failure(); }
    QString Statistics() const { return report.Statistics(); }

private:
    using Notification = HostModel::Notification;
    using Popup = HostModel::Popup;
    using OnClosed = HostModel::OnClosed;
    using PresenterSlot = HostModel::PresenterSlot;
    using BareSlot = HostModel::BareSlot;
    static constexpr int PresenterCount = HostModel::PresenterCount;
    static constexpr int BareCount = HostModel::BareCount;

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

    /** An operation on bare popup @p index, whose slot holds a popup. */
    using BareOperation = QString (HostSimulation::*)(int index, BareSlot& slot);

    QString RunRandomOperation();
    QString PresenterShow();
    QString PresenterHide();
    QString PresenterTimeout();
    QString PresenterClick();
    QString FlexiblePress();
    QString PresenterDrop();
    QString Hover();
    /** Runs @p operation on a random bare popup; an empty slot gets a new popup instead. */
    QString OnRandomBare(BareOperation operation);
    QString BareShow(int index, BareSlot& slot);
    QString BareHide(int index, BareSlot& slot);
    QString BareTimeout(int index, BareSlot& slot);
    QString BareContentClose(int index, BareSlot& slot);
    QString BareCallback(int index, BareSlot& slot);
    QString BareDestroy(int index, BareSlot& slot);
    QString BareContentGoes(int index, BareSlot& slot);
    QString BareResize(int index, BareSlot& slot);
    QString StepAnimations();
    QString Wait();

    QString CreatePresenter(int index);
    QString ShowOn(int index, Notification* notification);
    QString HideOn(int index, Notification* notification);
    QString DropPresenter(int index);
    QString CreateBare(int index);
    void SetBareCallback(int index, OnClosed onClosed);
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

    WarningRecorder recorder; // first in, last out: it sees everything the run prints
    SimulationReport report;
    HostModel model;
    HostInvariants invariants;
    std::mt19937 random;
    TestAnimationDriver driver { TestAnimationDriver::Events::PostedOnly };
    QElapsedTimer clock;
    QString previousStyleSheet;

    std::vector<Notification*> pool;
    std::vector<Notification*> twins;

    std::optional<PendingAction> pending;
    bool stepping = false; // inside the driver's step in StepAnimations()
    bool shownAgainThisStep = false; // one callback at most shows its popup again per step
    qint64 operationStart = 0;
    int passingCount = 0;
    int lastGeneration = 0;
};

#endif // NUVALET_HOSTSIMULATION_H
