// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
// Show: one notification replacing the previous one, until the new window is exposed.

#include "config-nuvalet.h"
#if NUVALET_WITH_X11
#include "Compositor.h"
#endif
#include "HandMadePopup.h"
#include "Harness.h"
#include "HostileFiles.h"
#include "HostileText.h"

#include <Nuvalet/PresenterFactory.h>

#include <QFrame>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace Tarkel::Nuvalet;
using namespace Tarkel::Nuvalet::Benchmarks;

// Loads fonts, the style and Qt's plugins before anything is timed.
constexpr int WarmUpShows = 5;

template <typename ShowFunction>
bool WarmUp(benchmark::State& state, const ShowFunction& show)
{
    if (!SetTaskbar(Taskbar::None)) {
        state.SkipWithError("cannot reset the work area");
        return false;
    }
    for (int i = 0; i < WarmUpShows; ++i) {
        show();
        if (!ProcessUntilExposed(1)) {
            state.SkipWithError("the window was never exposed");
            return false;
        }
    }
    return true;
}

// Show and every event up to the exposure of the new window.
template <typename ShowFunction>
void ShowUntilExposed(benchmark::State& state, const char* name, const ShowFunction& show)
{
    if (!WarmUp(state, show))
        return;
    const double switches = ContextSwitches();
    ResumeCounting();
    for (auto _ : state) {
        show();
        if (!ProcessUntilExposed(1)) {
            state.SkipWithError("the window was never exposed");
            break;
        }
    }
    PauseCounting();
    DumpCount(name, static_cast<double>(state.iterations()));
    // Sleeping through the wait for an animation tick, and every X round trip, is a switch.
    state.counters["context_switches"]
        = benchmark::Counter(ContextSwitches() - switches, benchmark::Counter::kAvgIterations);
}

// The synchronous part alone: the call, without the events it leads to.
template <typename ShowFunction>
void ShowCallOnly(benchmark::State& state, const char* name, const ShowFunction& show)
{
    if (!WarmUp(state, show))
        return;
    double cpu = 0;
    for (auto _ : state) {
        const double start = WallSeconds();
        const double startCpu = ProcessCpuSeconds();
        ResumeCounting();
        show();
        PauseCounting();
        cpu += ProcessCpuSeconds() - startCpu;
        state.SetIterationTime(WallSeconds() - start);
        if (!ProcessUntilExposed(1)) {
            state.SkipWithError("the window was never exposed");
            break;
        }
    }
    DumpCount(name, static_cast<double>(state.iterations()));
    state.counters["cpu_us_per_call"]
        = benchmark::Counter(cpu * 1e6, benchmark::Counter::kAvgIterations);
}

template <typename Measure>
void WithLibrary(benchmark::State& state, const Measure& measure)
{
    auto presenter = Presenter::Factory::GetInstance().CreatePresenter(QString());
    const std::shared_ptr<INotification> notification = MakeNotification();
    measure(state, [&] { presenter->Show(notification); });
    presenter.reset();
    Settle();
}

template <typename Measure>
void WithFloor(benchmark::State& state, const Measure& measure)
{
    const NotificationTexts texts;
    std::unique_ptr<QFrame> frame;
    measure(state, [&] { ShowHandMadePopup(frame, texts); });
    frame.reset();
    Settle();
}

// The floor with the library's slide-in: the same animation from the same collapsed
// rectangle, so that the window is exposed at the same first animation tick.
template <typename Measure>
void WithSlidingFloor(benchmark::State& state, const Measure& measure)
{
    const NotificationTexts texts;
    std::unique_ptr<QFrame> frame;
    measure(state, [&] {
        frame.reset();
        frame.reset(CreateHandMadePopup(texts));
        SlideInHandMadePopup(frame.get());
    });
    frame.reset();
    Settle();
}

// The worst texts from anywhere as the message: against Show_Library, what the library's
// rule for them costs.
void ShowHostile(benchmark::State& state, const std::string& name, const QString& text)
{
    static const HostileFiles files;
    if (!files.IsValid()) {
        state.SkipWithError("cannot make the files the texts name");
        return;
    }
    const QString filled = files.Fill(text);
    auto presenter = Presenter::Factory::GetInstance().CreatePresenter(QString());
    NotificationTexts texts;
    texts.message = filled;
    const std::shared_ptr<INotification> notification = MakeNotification(texts);
    ShowUntilExposed(state, name.c_str(), [&] { presenter->Show(notification); });
    presenter.reset();
    Settle();
}

const bool HostileRegistered = [] {
    for (const HostileText& hostile : HostileText::Worst()) {
        const QString name = QStringLiteral("ShowHostile/")
            + QString::fromLatin1(hostile.name).replace(QLatin1Char(' '), QLatin1Char('_'));
        const std::string label = name.toStdString();
        benchmark::RegisterBenchmark(label.c_str(), ShowHostile, label, hostile.text)
            ->MeasureProcessCPUTime()
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.3);
    }
    return true;
}();

void Show_Library(benchmark::State& state)
{
    WithLibrary(
        state, [](auto& s, const auto& show) { ShowUntilExposed(s, "Show_Library", show); });
}

void Show_Floor(benchmark::State& state)
{
    WithFloor(state, [](auto& s, const auto& show) { ShowUntilExposed(s, "Show_Floor", show); });
}

void ShowSliding_Library(benchmark::State& state)
{
    WithLibrary(
        state, [](auto& s, const auto& show) { ShowUntilExposed(s, "ShowSliding_Library", show); });
}

void ShowSliding_Floor(benchmark::State& state)
{
    WithSlidingFloor(
        state, [](auto& s, const auto& show) { ShowUntilExposed(s, "ShowSliding_Floor", show); });
}

void ShowCall_Library(benchmark::State& state)
{
    WithLibrary(
        state, [](auto& s, const auto& show) { ShowCallOnly(s, "ShowCall_Library", show); });
}

void ShowCall_Floor(benchmark::State& state)
{
    WithFloor(state, [](auto& s, const auto& show) { ShowCallOnly(s, "ShowCall_Floor", show); });
}

#if NUVALET_WITH_X11
// On a composited X server both windows are translucent and blended by xcompmgr, and the
// library follows the compositing manager. The test support starts xcompmgr where the X11 back
// end is built.
template <typename Measure>
void Composited(benchmark::State& state, const Measure& measure)
{
    const Compositor compositor;
    if (!compositor.running) {
        state.SkipWithError("xcompmgr did not start");
        return;
    }
    measure(state);
}

void ShowComposited_Library(benchmark::State& state)
{
    Composited(state, [](auto& s) {
        WithLibrary(s, [](auto& s2, const auto& show) {
            ShowUntilExposed(s2, "ShowComposited_Library", show);
        });
    });
}

// The floor that slides in the same way: exposed at the same first animation tick.
void ShowComposited_Floor(benchmark::State& state)
{
    Composited(state, [](auto& s) {
        WithSlidingFloor(s,
            [](auto& s2, const auto& show) { ShowUntilExposed(s2, "ShowComposited_Floor", show); });
    });
}
#endif

} // namespace

BENCHMARK(Show_Library)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond)->MinTime(0.3);
BENCHMARK(Show_Floor)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond)->MinTime(0.3);
BENCHMARK(ShowSliding_Library)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.3);
BENCHMARK(ShowSliding_Floor)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond)->MinTime(0.3);
BENCHMARK(ShowCall_Library)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.1);
BENCHMARK(ShowCall_Floor)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.1);
#if NUVALET_WITH_X11
BENCHMARK(ShowComposited_Library)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.3);
BENCHMARK(ShowComposited_Floor)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.3);
#endif
