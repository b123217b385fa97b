// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
// Memory: the heap after many Show-replace cycles, and the heap of each live popup.

#include "HandMadePopup.h"
#include "Harness.h"

#include <Nuvalet/PresenterFactory.h>

#include <QCoreApplication>
#include <QFrame>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace Tarkel::Nuvalet;
using namespace Tarkel::Nuvalet::Benchmarks;

// Measures heap in two ways, for the library and for the hand-made floor. Cycles() replaces one
// window thousands of times and looks for growth, by the difference of two readings and by a
// fitted slope. Live() keeps many windows open at once and divides the heap they add by their
// number. Both take the action to measure as a callable and read the heap through SettledHeap(),
// so the twins differ only in how they show a window.
constexpr int EarlyCycles = 100;
// Must stay a multiple of CheckpointCycles, so that the final reading falls on the last cycle:
// 10000 / 1000 gives ten readings. The counter names below spell out 100 and 10000, so they have
// to change along with the constants.
constexpr int LateCycles = 10000;
constexpr int CheckpointCycles = 1000;
constexpr int LivePopups = 50;

double Signed(std::size_t after, std::size_t before)
{
    // Converted before subtracting, since a shrinking heap would wrap around in std::size_t: 1000
    // after 1500 gives -500.
    return static_cast<double>(after) - static_cast<double>(before);
}

// Least-squares slope of (cycle, heap) readings.
double Slope(const std::vector<std::pair<double, double>>& readings)
{
    // For the readings (1000, 500) and (2000, 700) the sums are 3000, 1200, 5000000 and 1900000.
    // The denominator is 10000000 - 9000000 = 1000000 and the numerator 3800000 - 3600000 =
    // 200000, a slope of 0.2 bytes per cycle.
    const double n = static_cast<double>(readings.size());
    double sumX = 0;
    double sumY = 0;
    double sumXX = 0;
    double sumXY = 0;
    for (const auto& [x, y] : readings) {
        sumX += x;
        sumY += y;
        sumXX += x * x;
        sumXY += x * y;
    }
    const double denominator = n * sumXX - sumX * sumX;
    // The denominator is zero with no reading, with one, or when all share the same cycle; no line
    // is defined then and the slope counts as 0.
    return denominator != 0 ? (n * sumXY - sumX * sumY) / denominator : 0;
}

// The heap with the last window fully shown and every queued event handled, so that two
// readings differ only by what the cycles left behind.
std::size_t SettledHeap()
{
    ProcessUntil([] { return !AnyPopupSliding(); });
    Settle();
    return HeapInUse();
}

template <typename ShowFunction>
void Cycles(benchmark::State& state, const ShowFunction& show)
{
    if (!SetTaskbar(Taskbar::None)) {
        state.SkipWithError("cannot reset the work area");
        return;
    }
    for (auto _ : state) {
        // Readings every CheckpointCycles as well: a leak grows with the cycles, while the
        // buffers of Qt and of the X client libraries move the heap up and down.
        std::vector<std::pair<double, double>> readings;
        std::size_t early = 0;
        for (int cycle = 1; cycle <= LateCycles; ++cycle) {
            show();
            QCoreApplication::processEvents();
            // processEvents() does not carry out deferred deletions, so without this line anything
            // released through deleteLater() would pile up over the cycles and look like a leak.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (cycle == EarlyCycles)
                early = SettledHeap();
            if (cycle % CheckpointCycles == 0)
                readings.emplace_back(cycle, static_cast<double>(SettledHeap()));
        }
        const std::size_t late = static_cast<std::size_t>(readings.back().second);
        state.counters["heap_bytes_after_100"] = static_cast<double>(early);
        state.counters["heap_bytes_after_10000"] = static_cast<double>(late);
        state.counters["growth_bytes"] = Signed(late, early);
        state.counters["slope_bytes_per_cycle"] = Slope(readings);
        // The spread covers the checkpoint readings only, not the early one, so it shows how far
        // the heap swings once it has warmed up. A growth smaller than this is hard to tell from
        // noise.
        double low = readings.front().second;
        double high = low;
        for (const auto& reading : readings) {
            low = std::min(low, reading.second);
            high = std::max(high, reading.second);
        }
        state.counters["spread_bytes"] = high - low;
    }
}

void Memory_Cycles_Library(benchmark::State& state)
{
    auto presenter = Presenter::Factory::GetInstance().CreatePresenter(QString());
    const std::shared_ptr<INotification> notification = MakeNotification();
    Cycles(state, [&] { presenter->Show(notification); });
    // The presenter goes before the final Settle(), so that its window is gone when the next
    // benchmark counts exposed windows or reads the heap.
    presenter.reset();
    Settle();
}

void Memory_Cycles_Floor(benchmark::State& state)
{
    const NotificationTexts texts;
    std::unique_ptr<QFrame> frame;
    // The frame is captured by reference because each call deletes the previous frame and stores
    // the new one in it.
    Cycles(state, [&] { ShowHandMadePopup(frame, texts); });
    frame.reset();
    Settle();
}

// LivePopups windows shown at once, fully slid in; the heap they take against none.
template <typename Window, typename ShowFunction>
void Live(benchmark::State& state, const ShowFunction& showAll)
{
    if (!SetTaskbar(Taskbar::None)) {
        state.SkipWithError("cannot reset the work area");
        return;
    }
    std::vector<Window> windows;
    // Reserved before the first reading, and clear() keeps the capacity, so the vector's own
    // storage is in both readings and cancels out.
    windows.reserve(LivePopups);
    for (auto _ : state) {
        // A first round loads what every later window shares.
        showAll(windows);
        windows.clear();
        const std::size_t none = SettledHeap();
        showAll(windows);
        if (!ProcessUntilExposed(LivePopups)) {
            state.SkipWithError("the windows were never exposed");
            break;
        }
        const std::size_t live = SettledHeap();
        windows.clear();
        Settle();
        // With 2560000 bytes more for 50 windows the counter is 51200, printed as 50Ki because of
        // the base of 1024.
        state.counters["heap_per_popup"] = benchmark::Counter(Signed(live, none) / LivePopups,
            benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    }
}

void Memory_Live_Library(benchmark::State& state)
{
    const std::shared_ptr<INotification> notification = MakeNotification();
    Live<std::shared_ptr<IPresenter>>(state, [&](std::vector<std::shared_ptr<IPresenter>>& all) {
        for (int i = 0; i < LivePopups; ++i) {
            // Each popup needs its own presenter, since a second Show on the same one would
            // replace its popup instead of adding one.
            all.push_back(Presenter::Factory::GetInstance().CreatePresenter(QString()));
            all.back()->Show(notification);
        }
        ProcessUntilExposed(LivePopups);
    });
}

void Memory_Live_Floor(benchmark::State& state)
{
    const NotificationTexts texts;
    Live<std::unique_ptr<QFrame>>(state, [&](std::vector<std::unique_ptr<QFrame>>& all) {
        for (int i = 0; i < LivePopups; ++i) {
            all.emplace_back(CreateHandMadePopup(texts));
            all.back()->setGeometry(HandMadeFullRect(HandMadeContentSize));
            all.back()->show();
        }
        ProcessUntilExposed(LivePopups);
    });
}

} // namespace

// One iteration already holds the 10000 cycles. The counters are assigned, not summed, so a
// further iteration would overwrite the figures of the one before.
BENCHMARK(Memory_Cycles_Library)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Memory_Cycles_Floor)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Memory_Live_Library)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Memory_Live_Floor)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
