// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
// Scale: many presenters, each showing a popup at once, then all replaced.

#include "HandMadePopup.h"
#include "Harness.h"

#include <Nuvalet/PresenterFactory.h>

#include <QFrame>

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tarkel::Nuvalet;
using namespace Tarkel::Nuvalet::Benchmarks;

// One iteration shows count windows, each replacing its predecessor, until all are exposed.
template <typename ShowAll>
void Replace(benchmark::State& state, const std::string& name, int count, const ShowAll& showAll)
{
    if (!SetTaskbar(Taskbar::None)) {
        state.SkipWithError("cannot reset the work area");
        return;
    }
    // Two rounds before timing: the first creates the windows and the second already replaces
    // them, so the timed iterations measure replacement and not first use.
    for (int i = 0; i < 2; ++i) {
        showAll();
        ProcessUntilExposed(count);
    }
    // The totals are read after the warm-up and before the loop, so only their increase during the
    // loop enters the counters.
    const double cpu = ProcessCpuSeconds();
    const double wall = WallSeconds();
    const double switches = ContextSwitches();
    ResumeCounting();
    for (auto _ : state) {
        showAll();
        if (!ProcessUntilExposed(count)) {
            state.SkipWithError("the windows were never exposed");
            break;
        }
    }
    PauseCounting();
    // One operation is one window replaced: 30 iterations with 50 windows make 1500, and 0.45 s of
    // CPU time then gives 300 us per operation.
    const double operations = static_cast<double>(state.iterations()) * count;
    // The label takes the form "Scale_Library/50", which PrintScale() matches by its prefix.
    DumpCount(name + "/" + std::to_string(count), operations);
    state.counters["cpu_us_per_op"] = (ProcessCpuSeconds() - cpu) * 1e6 / operations;
    state.counters["wall_us_per_op"] = (WallSeconds() - wall) * 1e6 / operations;
    state.counters["switches_per_op"] = (ContextSwitches() - switches) / operations;
}

void Scale_Library(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::shared_ptr<INotification> notification = MakeNotification();
    std::vector<std::shared_ptr<IPresenter>> presenters;
    for (int i = 0; i < count; ++i)
        presenters.push_back(Presenter::Factory::GetInstance().CreatePresenter(QString()));
    Replace(state, "Scale_Library", count, [&] {
        for (const auto& presenter : presenters)
            presenter->Show(notification);
    });
    // The windows must be gone before the next benchmark, whose wait counts exposed windows
    // whoever owns them.
    presenters.clear();
    Settle();
}

void Scale_Floor(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const NotificationTexts texts;
    // Starts as count null pointers; the first warm-up round fills them in place, hence the loop
    // by reference.
    std::vector<std::unique_ptr<QFrame>> frames(count);
    Replace(state, "Scale_Floor", count, [&] {
        for (auto& frame : frames) {
            ShowHandMadePopup(frame, texts);
        }
    });
    frames.clear();
    Settle();
}

} // namespace

// The argument 1 has to stay, as it is the base for the ratios of the others. Process CPU time
// also includes work done off the main thread, such as Qt's X event reader.
BENCHMARK(Scale_Library)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3);
BENCHMARK(Scale_Floor)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3);
