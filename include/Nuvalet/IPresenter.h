// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_IPRESENTER_H
#define NUVALET_IPRESENTER_H

#include <Nuvalet/nuvalet_export.h>

#include <memory>

namespace Tarkel::Nuvalet {

class INotification;

/**
 * @brief Shows one notification at a time in a popup; obtained from Presenter::Factory.
 *
 * Every call must be made on the GUI thread, with a QApplication alive. A presenter
 * owns its popup: keep the presenter alive for as long as the popup is to stay on
 * screen, since destroying it removes the popup at once. Presenters are independent
 * of each other.
 */
class NUVALET_EXPORT IPresenter
{
public:
    IPresenter();
    IPresenter(const IPresenter& other);
    virtual ~IPresenter();
    IPresenter& operator=(const IPresenter& other);

    /**
     * Builds a new popup for @p notification and slides it in. The popup of this
     * presenter's previous Show() is removed at once, without sliding out and without
     * a close report, whether or not it is still visible; its notification is released.
     * An empty pointer is ignored.
     */
    virtual void Show(std::shared_ptr<INotification> notification) = 0;

    /**
     * Slides the popup out if @p notification is the very object passed to the most
     * recent Show() (pointers are compared, not texts); otherwise does nothing.
     */
    virtual void Hide(std::shared_ptr<INotification> notification) = 0;

    /** True for the code 0, false for every other code. */
    virtual bool IsSupported(int code) = 0;

    /**
     * Sets the auto-hide delay in milliseconds for popups shown by later Show() calls;
     * the popup already shown keeps its delay. 0 (or less) means never.
     */
    virtual void SetAutoHideTimeout(int timeout) = 0;
};

} // namespace Tarkel::Nuvalet

#endif // NUVALET_IPRESENTER_H
