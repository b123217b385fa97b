// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "Harness.h"

#include "FakeNotification.h"
#include "PopupLookup.h"
#include "WorkArea.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <ctime>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
#define NUVALET_HAVE_RUSAGE
#endif
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define NUVALET_HAVE_CALLGRIND
#endif

namespace Tarkel::Nuvalet::Benchmarks {

namespace {

// Gives the benchmarks a fixed desktop area, waits that run the event loop, and readings of time,
// context switches, heap and instruction counts. Time and switch readings are running totals, so a
// caller takes one before and one after its work and subtracts. Waits for a condition go through
// ProcessUntil(), which tests it again after each batch of events, while Settle() runs for a fixed
// time. The taskbar has to be set before windows are shown, as their edge follows from it.
constexpr int TopTaskbarHeight = 40;

// Mirrors callgrind's collection state, which is only ever toggled here. It starts false to match
// --collect-atstart=no; if the two disagreed, the stretches meant to be left out would be counted
// instead.
bool counting = false;

QRect AvailableArea(Taskbar taskbar)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    switch (taskbar) {
    case Taskbar::Top:
        // Only the top edge moves: a 1920x1080 screen at the origin leaves 1920x1040 starting at y
        // = 40.
        return screen.adjusted(0, TopTaskbarHeight, 0, 0);
    case Taskbar::None:
        break;
    }
    return screen;
}

} // namespace

std::shared_ptr<INotification> MakeNotification(const NotificationTexts& texts)
{
    auto notification = std::make_shared<FakeNotification>(texts.title, texts.message);
    notification->launchText = texts.launch;
    notification->remindText = texts.remind;
    // A log that grew with every Show would be what the memory figures measure.
    notification->keepsLog = false;
    return notification;
}

bool SetTaskbar(Taskbar taskbar)
{
    return WorkArea::Set(AvailableArea(taskbar));
}

double ProcessCpuSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

double ContextSwitches()
{
#ifdef NUVALET_HAVE_RUSAGE
    struct rusage usage = {};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        return static_cast<double>(usage.ru_nvcsw) + static_cast<double>(usage.ru_nivcsw);
#endif
    return 0;
}

double WallSeconds()
{
    using Clock = std::chrono::steady_clock;
    // The steady clock has an arbitrary epoch but never jumps back, so only the difference of two
    // calls means anything.
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

std::size_t HeapInUse()
{
#if defined(__GLIBC__)
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    // The first field covers blocks inside malloc's arenas, the second those it mapped on their
    // own; large buffers would be missing without the second.
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

bool ProcessUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the deadline, so one that already holds gives true without
    // any event being handled.
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        // main() keeps a slow timer running, so this wakes up to check the deadline.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

int ExposedWindowCount()
{
    int exposed = 0;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (const QWindow* window : windows) {
        if (window->isExposed())
            ++exposed;
    }
    return exposed;
}

bool ProcessUntilExposed(int count)
{
    return ProcessUntil([count] { return ExposedWindowCount() >= count; });
}

void Settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    // A nested loop leaves alone the deletions requested at an outer loop level, so they are sent
    // explicitly; otherwise closed windows could live on into the next reading.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool AnyPopupSliding()
{
    const QWidgetList popups = PopupLookup::Windows();
    // False when there is no popup at all, so a wait for slides to end returns at once.
    return std::any_of(popups.cbegin(), popups.cend(),
        [](const QWidget* popup) { return PopupLookup::RunningSlide(popup) != nullptr; });
}

QWidget* VisiblePopupWindow()
{
    const QWidgetList popups = PopupLookup::Windows();
    const auto visible = std::find_if(
        popups.cbegin(), popups.cend(), [](const QWidget* popup) { return popup->isVisible(); });
    // The first visible popup in lookup order, or null if none is visible; callers must check.
    return visible != popups.cend() ? *visible : nullptr;
}

void ResumeCounting()
{
#ifdef NUVALET_HAVE_CALLGRIND
    // Toggling only on a change of state makes a repeated call harmless; a second toggle would
    // switch collection off again.
    if (!counting)
        CALLGRIND_TOGGLE_COLLECT;
#endif
    counting = true;
}

void PauseCounting()
{
#ifdef NUVALET_HAVE_CALLGRIND
    if (counting)
        CALLGRIND_TOGGLE_COLLECT;
#endif
    counting = false;
}

void DumpCount(const std::string& name, double divisor)
{
#ifdef NUVALET_HAVE_CALLGRIND
    if (RUNNING_ON_VALGRIND) {
        // A divisor of 50 gives "per=50.000000", which PrintInstructionRatios() parses back. It
        // splits lines at whitespace, so the name must contain none.
        const std::string label = name + " per=" + std::to_string(divisor);
        CALLGRIND_DUMP_STATS_AT(label.c_str());
    }
#else
    Q_UNUSED(name);
    Q_UNUSED(divisor);
#endif
}

} // namespace Tarkel::Nuvalet::Benchmarks
