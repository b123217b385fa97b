// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_HOSTINVARIANTS_H
#define NUVALET_HOSTINVARIANTS_H

#include "HostModel.h"

class SimulationReport;
class WarningRecorder;

/**
 * What holds after every operation of the host simulation, checked against the model: the
 * popup windows there are, each one's visibility and place in its slide, no two popups on
 * screen too close, the close reports of the bare popups, the references the library holds
 * to the notifications and the calls it made to them, and no warning printed.
 *
 * The library is seen only as a host sees it: through its public API, the application's
 * top-level widgets of the popup class, their content widgets, visibility and geometry.
 */
class HostInvariants
{
public:
    HostInvariants(HostModel& model, SimulationReport& report, const WarningRecorder& recorder);

    /** Checks them all; a failure goes to the report. */
    void Check();

private:
    void CheckPopup(HostModel::Popup& popup, const char* kind, int index);

    HostModel& model;
    SimulationReport& report;
    const WarningRecorder& recorder;
};

#endif // NUVALET_HOSTINVARIANTS_H
