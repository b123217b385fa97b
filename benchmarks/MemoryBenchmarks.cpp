// Memory: the heap after many Show-replace cycles, and the heap of each live popup.

#include "BenchmarkNotification.h"
#include "HandMadePopup.h"
#include "Harness.h"

#include <Nuvalet/PresenterFactory.h>

#include <QCoreApplication>
#include <QFrame>

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using namespace Tarkel::Nuvalet;
using namespace Tarkel::Nuvalet::Benchmarks;

constexpr int EarlyCycles = 100;
constexpr int LateCycles = 10000;
constexpr int LivePopups = 50;

double Signed(std::size_t after, std::size_t before)
{
    return static_cast<double>(after) - static_cast<double>(before);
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
        std::size_t early = 0;
        for (int cycle = 1; cycle <= LateCycles; ++cycle) {
            show();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (cycle == EarlyCycles)
                early = SettledHeap();
        }
        const std::size_t late = SettledHeap();
        using benchmark::Counter;
        state.counters["heap_after_100"]
            = Counter(static_cast<double>(early), Counter::kDefaults, Counter::kIs1024);
        state.counters["heap_after_10000"]
            = Counter(static_cast<double>(late), Counter::kDefaults, Counter::kIs1024);
        state.counters["growth_bytes"] = Signed(late, early);
    }
}

void Memory_Cycles_Library(benchmark::State& state)
{
    auto presenter = Presenter::Factory::GetInstance().CreatePresenter(QString());
    const std::shared_ptr<INotification> notification = std::make_shared<BenchmarkNotification>();
    Cycles(state, [&] { presenter->Show(notification); });
    presenter.reset();
    Settle();
}

void Memory_Cycles_Floor(benchmark::State& state)
{
    const NotificationTexts texts;
    std::unique_ptr<QFrame> frame;
    Cycles(state, [&] {
        frame.reset();
        frame.reset(CreateHandMadePopup(texts));
        frame->setGeometry(HandMadeFullRect(HandMadeContentSize));
        frame->show();
    });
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
        state.counters["heap_per_popup"] = benchmark::Counter(Signed(live, none) / LivePopups,
            benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    }
}

void Memory_Live_Library(benchmark::State& state)
{
    const std::shared_ptr<INotification> notification = std::make_shared<BenchmarkNotification>();
    Live<std::shared_ptr<IPresenter>>(state, [&](std::vector<std::shared_ptr<IPresenter>>& all) {
        for (int i = 0; i < LivePopups; ++i) {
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

BENCHMARK(Memory_Cycles_Library)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Memory_Cycles_Floor)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Memory_Live_Library)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Memory_Live_Floor)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
