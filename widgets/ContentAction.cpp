// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ContentAction.h"

#include <Nuvalet/INotification.h>

#include <QPointer>
#include <QWidget>

namespace Tarkel::Nuvalet::Presenter {

namespace {

// The actions in progress form a chain of scopes on the stack (an action may click
// another content widget). A plain pointer rather than a container: owners ask
// IsRunning() from destructors of statics, after containers would be gone.
class RunningScope
{
public:
    explicit RunningScope(const QWidget* widget)
        : widget(widget)
        , outer(innermost)
    {
        innermost = this;
    }
    ~RunningScope() { innermost = outer; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

    static bool Contains(const QWidget* widget)
    {
        for (const RunningScope* scope = innermost; scope; scope = scope->outer) {
            if (scope->widget == widget)
                return true;
        }
        return false;
    }

private:
    const QWidget* const widget;
    const RunningScope* const outer;
    static const RunningScope* innermost;
};

const RunningScope* RunningScope::innermost = nullptr;

} // namespace

void ContentAction::Run(
    QWidget* widget, std::shared_ptr<INotification> notification, void (INotification::*action)())
{
    const QPointer<QWidget> guard(widget);
    if (notification) {
        const RunningScope scope(widget);
        ((*notification).*action)();
    }
    if (guard)
        guard->close();
}

bool ContentAction::IsRunning(const QWidget* widget)
{
    return RunningScope::Contains(widget);
}

} // namespace Tarkel::Nuvalet::Presenter
