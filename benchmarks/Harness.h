// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_HARNESS_H
#define NUVALET_HARNESS_H

#include <QRect>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace Tarkel::Nuvalet {
class INotification;
}

namespace Tarkel::Nuvalet::Benchmarks {

/** What both the library's content and the hand-made copy show. */
struct NotificationTexts
{
    QString title = QStringLiteral("Backup finished");
    QString message
        = QStringLiteral("All 1,204 files were copied to the external disk in 3 minutes.");
    QString launch = QStringLiteral("Open folder");
    QString remind = QStringLiteral("Remind me later");
};

/** A notification with @p texts whose actions do nothing, to be shown any number of times. */
std::shared_ptr<INotification> MakeNotification(const NotificationTexts& texts = {});

/** The reserved strips a benchmark runs with; the popup's edge follows from them. */
enum class Taskbar
{
    None, // nothing reserved: the popup slides in from the right
    Top, // a 40 px strip at the top: the popup slides down, its content anchored
};

/** Sets _NET_WORKAREA for @p taskbar and waits until Qt reports it. */
bool SetTaskbar(Taskbar taskbar);

/** CPU time of the whole process (the GUI thread and Qt's X event reader), in seconds. */
double ProcessCpuSeconds();

/** Context switches of the whole process so far (sleeps and preemptions); 0 if unknown. */
double ContextSwitches();

/** Wall clock, in seconds. */
double WallSeconds();

/** Bytes of heap in use after free memory went back to the system; 0 without glibc. */
std::size_t HeapInUse();

/**
 * Runs the event loop, sleeping between events, until @p done or @p timeoutMs.
 * Sleeping keeps idle waits out of the process's CPU time.
 */
bool ProcessUntil(const std::function<bool()>& done, int timeoutMs = 10000);

/** Exposed top-level windows: once the replaced ones are gone, those just shown. */
int ExposedWindowCount();

/** Runs the event loop until @p count top-level windows are exposed. */
bool ProcessUntilExposed(int count);

/** Runs the event loop for @p ms, then deletes what was deleted later. */
void Settle(int ms = 50);

/** Whether any of the library's popups still slides. */
bool AnyPopupSliding();

/** The library's visible popup, as the widget it is. */
QWidget* VisiblePopupWindow();

/**
 * Instruction counts, for runs under valgrind --tool=callgrind --collect-atstart=no:
 * only what runs between ResumeCounting() and PauseCounting() is counted, and
 * DumpCount() writes it out labelled "<name> per=<divisor>". Outside valgrind these
 * do nothing.
 */
void ResumeCounting();
void PauseCounting();
void DumpCount(const std::string& name, double divisor);

} // namespace Tarkel::Nuvalet::Benchmarks

#endif // NUVALET_HARNESS_H
