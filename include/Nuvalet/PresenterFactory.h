// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_PRESENTERFACTORY_H
#define NUVALET_PRESENTERFACTORY_H

#include <Nuvalet/IPresenter.h>
#include <Nuvalet/nuvalet_export.h>

#include <QString>

#include <memory>

namespace Tarkel::Nuvalet::Presenter {

/**
 * @brief The process-wide factory of presenters.
 *
 * @code
 * auto presenter = Presenter::Factory::GetInstance().CreatePresenter(QString());
 * presenter->Show(std::make_shared<MyNotification>());
 * @endcode
 *
 * The factory holds no state. Creating a presenter creates no Qt object, so the
 * creation operations may run on any thread; the presenters they return are used on
 * the GUI thread.
 */
class NUVALET_EXPORT Factory
{
public:
    /** Bit of CreateNativePresenterOrCustomWithParams()'s flags: content is the flexible widget. */
    static constexpr int FlexibleWidgetFlag = 0x1;

    /** The single instance. */
    static Factory& GetInstance();

    /** There is no native presenter: always returns an empty pointer. */
    std::shared_ptr<IPresenter> CreateNativePresenter();

    /**
     * Creates a new presenter, independent of every other one.
     *
     * @param timeout auto-hide delay of its popups in milliseconds; 0 means never.
     * @param flags   FlexibleWidgetFlag (bit 0) set: content is the flexible widget, laid
     *                out by the host's style sheet, with @p name as its object name (also
     *                when empty); clear: the standard widget, and @p name is not used. No
     *                other bit is looked at.
     * @param name    object name of the flexible widget, for the host's style sheet.
     */
    std::shared_ptr<IPresenter> CreateNativePresenterOrCustomWithParams(
        int timeout, int flags, const QString& name);

    /**
     * Same as CreateNativePresenterOrCustomWithParams(0, 0, name): a presenter of the
     * standard widget whose popups never hide by themselves; they stay until the user
     * acts, Hide() is called, or the next Show() or the presenter's destruction removes
     * them.
     */
    std::shared_ptr<IPresenter> CreatePresenter(const QString& name);

    Factory& operator=(const Factory& other);
    Factory& operator=(Factory&& other);

private:
    Factory();
};

} // namespace Tarkel::Nuvalet::Presenter

#endif // NUVALET_PRESENTERFACTORY_H
