#include "ContentAction.h"

#include <QPointer>
#include <QVarLengthArray>
#include <QWidget>

#include <algorithm>

namespace Tarkel::Nuvalet::Presenter {

namespace {

// Widgets inside Run(), innermost last; an action may click another content widget.
QVarLengthArray<const QWidget*, 4>& RunningWidgets()
{
    static QVarLengthArray<const QWidget*, 4> widgets;
    return widgets;
}

class RunningScope
{
public:
    explicit RunningScope(const QWidget* widget) { RunningWidgets().append(widget); }
    ~RunningScope() { RunningWidgets().removeLast(); }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;
};

} // namespace

void ContentAction::Run(QWidget* widget, const std::function<void()>& action)
{
    const QPointer<QWidget> guard(widget);
    {
        const RunningScope scope(widget);
        action();
    }
    if (guard)
        guard->close();
}

bool ContentAction::IsRunning(const QWidget* widget)
{
    const auto& widgets = RunningWidgets();
    return std::find(widgets.cbegin(), widgets.cend(), widget) != widgets.cend();
}

} // namespace Tarkel::Nuvalet::Presenter
