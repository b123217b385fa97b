// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
// Slide: one slide-in and one slide-out under Qt's real animation timer.

#include "GeometryStepCounter.h"
#include "HandMadePopup.h"
#include "Harness.h"
#include "PopupConstants.h"
#include "PopupLookup.h"

#include <Nuvalet/PresenterFactory.h>

#include <QFrame>
#include <QPropertyAnimation>

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using namespace Tarkel::Nuvalet;
using namespace Tarkel::Nuvalet::Benchmarks;

using PopupConstants::SlideDuration;
using PopupLookup::RunningSlide;

// Running totals over the iterations of one benchmark run: Add puts both slides of an iteration
// in, Report turns the sums into averages.
struct SlideFigures
{
    double stepsIn = 0; // resizes of the window
    double stepsOut = 0;
    double ticksIn = 0; // new values from the animation
    double ticksOut = 0;
    double cpu = 0; // seconds, both slides
    double switches = 0;
    double wallIn = 0;
    double wallOut = 0;
};

// What MeasureSlide found for a single slide. It stays all zero when there was no animation to
// measure.
struct Slide
{
    int steps = 0;
    int ticks = 0;
    double cpu = 0;
    double switches = 0;
    double wall = 0;
};

// From the call of start, which starts a slide of window and returns its animation, to
// the end of that animation. The window's own work (and Qt's under it) is the CPU time.
template <typename Start>
bool MeasureSlide(QWidget* window, const Start& start, Slide& slide)
{
    // Made before start runs, so resizes that start itself causes are counted. It is also the
    // context object of both connections below: its destruction on return cuts them, so no later
    // signal reaches the captured local variables.
    GeometryStepCounter counter(window);
    ResumeCounting();
    // The baselines are read before start, so its own work is part of the figures.
    const double cpu = ProcessCpuSeconds();
    const double wall = WallSeconds();
    const double switches = ContextSwitches();
    QVariantAnimation* animation = start();
    // This early way out has to pause the counting too, or it would go on into code that is not
    // being measured.
    if (!animation) {
        PauseCounting();
        return false;
    }
    bool finished = false;
    // Connected only once start has returned: a value set during start is not a tick, though the
    // resize it causes is a step.
    QObject::connect(
        animation, &QVariantAnimation::valueChanged, &counter, [&slide] { ++slide.ticks; });
    QObject::connect(
        animation, &QAbstractAnimation::finished, &counter, [&finished] { finished = true; });
    // The limit of five times the nominal duration keeps a stalled animation from hanging the run.
    const bool ended = ProcessUntil([&finished] { return finished; }, 5 * SlideDuration);
    slide.cpu = ProcessCpuSeconds() - cpu;
    slide.wall = WallSeconds() - wall;
    slide.switches = ContextSwitches() - switches;
    PauseCounting();
    slide.steps = counter.Steps();
    return ended;
}

// Any value but Top gives "right", including the None that the "right" captures pass.
std::string EdgeName(Taskbar taskbar)
{
    return taskbar == Taskbar::Top ? "top" : "right";
}

void Add(SlideFigures& figures, const Slide& in, const Slide& out)
{
    figures.stepsIn += in.steps;
    figures.stepsOut += out.steps;
    figures.ticksIn += in.ticks;
    figures.ticksOut += out.ticks;
    figures.cpu += in.cpu + out.cpu;
    figures.switches += in.switches + out.switches;
    figures.wallIn += in.wall;
    figures.wallOut += out.wall;
}

void Report(benchmark::State& state, const std::string& name, const SlideFigures& figures)
{
    using benchmark::Counter;
    const double iterations = static_cast<double>(state.iterations());
    state.counters["steps_in"] = Counter(figures.stepsIn, Counter::kAvgIterations);
    state.counters["steps_out"] = Counter(figures.stepsOut, Counter::kAvgIterations);
    state.counters["ticks_in"] = Counter(figures.ticksIn, Counter::kAvgIterations);
    state.counters["ticks_out"] = Counter(figures.ticksOut, Counter::kAvgIterations);
    state.counters["slide_in_ms"] = Counter(figures.wallIn * 1e3, Counter::kAvgIterations);
    state.counters["slide_out_ms"] = Counter(figures.wallOut * 1e3, Counter::kAvgIterations);
    // Divided by hand because each iteration holds two slides: 0.03 s of CPU over 1 iteration
    // gives 0.03 * 1000 / 2 = 15 ms.
    state.counters["cpu_ms_per_slide"] = figures.cpu * 1e3 / (2 * iterations);
    const double steps = figures.stepsIn + figures.stepsOut;
    // The steps of both slides share the cost: 0.03 s over 120 steps is 250 us. Without steps the
    // figure is 0, not a division by zero.
    state.counters["cpu_us_per_step"] = steps > 0 ? figures.cpu * 1e6 / steps : 0;
    state.counters["switches_per_step"] = steps > 0 ? figures.switches / steps : 0;
    DumpCount(name, steps);
}

void Slide_Library(benchmark::State& state, Taskbar taskbar)
{
    if (!SetTaskbar(taskbar)) {
        state.SkipWithError("cannot set the work area");
        return;
    }
    auto presenter = Presenter::Factory::GetInstance().CreatePresenter(QString());
    const std::shared_ptr<INotification> notification = MakeNotification();
    // This first Show and the wait come before the loop, so their cost stays out of the figures.
    presenter->Show(notification);
    ProcessUntilExposed(1);

    SlideFigures figures;
    for (auto _ : state) {
        // Show runs ahead of MeasureSlide, whose start only looks up the running animation. Hide
        // is called inside start, so its cost does count.
        presenter->Show(notification);
        QWidget* window = VisiblePopupWindow();
        Slide in;
        Slide out;
        // The order matters: the window is checked before use, the slide-out starts only after a
        // completed slide-in, and the window must be hidden at the end.
        const bool slid = window
            && MeasureSlide(
                window, [window] { return RunningSlide(window); }, in)
            && MeasureSlide(
                window,
                [&] {
                    presenter->Hide(notification);
                    return RunningSlide(window);
                },
                out)
            && !window->isVisible();
        if (!slid) {
            state.SkipWithError("the popup did not slide in and out");
            break;
        }
        // Manual time covers the two slides alone. A failed iteration leaves the loop before this,
        // so it adds nothing to the sums.
        state.SetIterationTime(in.wall + out.wall);
        Add(figures, in, out);
    }
    Report(state, "Slide_Library/" + EdgeName(taskbar), figures);
    presenter.reset();
    Settle();
}

// A plain frame, slid by the same animation between the same rectangles.
void Slide_Floor(benchmark::State& state, Taskbar taskbar)
{
    if (!SetTaskbar(taskbar)) {
        state.SkipWithError("cannot set the work area");
        return;
    }
    const NotificationTexts texts;
    SlideFigures figures;
    for (auto _ : state) {
        // A new frame for each iteration, deleted at its end, whereas Slide_Library keeps one
        // presenter throughout.
        const std::unique_ptr<QFrame> frame(CreateHandMadePopup(texts));
        QFrame* window = frame.get();
        // Started outside MeasureSlide, like Show in Slide_Library, so that both slide-ins are
        // measured from the same point.
        SlideInHandMadePopup(window);
        Slide in;
        Slide out;
        const bool slid = MeasureSlide(
                              window, [window] { return RunningSlide(window); }, in)
            && MeasureSlide(
                window, [window] { return SlideOutHandMadePopup(window); }, out)
            && !window->isVisible();
        if (!slid) {
            state.SkipWithError("the frame did not slide in and out");
            break;
        }
        state.SetIterationTime(in.wall + out.wall);
        Add(figures, in, out);
    }
    Report(state, "Slide_Floor/" + EdgeName(taskbar), figures);
    Settle();
}

} // namespace

// One iteration is already two full slides, so the count is fixed and the spread comes from five
// repetitions.
BENCHMARK_CAPTURE(Slide_Library, right, Taskbar::None)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Slide_Floor, right, Taskbar::None)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Slide_Library, top, Taskbar::Top)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Slide_Floor, top, Taskbar::Top)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
