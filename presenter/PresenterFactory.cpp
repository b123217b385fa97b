// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "QtBasedPresenter.h"

#include <Nuvalet/PresenterFactory.h>

namespace Tarkel::Nuvalet::Presenter {

Factory::Factory() = default;

Factory& Factory::GetInstance()
{
    // The constructor does nothing, so the instance is ready whenever the first caller comes.
    static Factory instance;
    return instance;
}

std::shared_ptr<IPresenter> Factory::CreateNativePresenter()
{
    // An empty pointer stands for "no native presenter" and sends
    // CreateNativePresenterOrCustomWithParams to its Qt-based fallback.
    return {};
}

std::shared_ptr<IPresenter> Factory::CreateNativePresenterOrCustomWithParams(
    int timeout, int flags, const QString& name)
{
    std::shared_ptr<IPresenter> presenter = CreateNativePresenter();
    if (!presenter) {
        // The name matters only when this bit is set: it becomes the widget's object name.
        // Otherwise it is dropped.
        if (flags & FlexibleWidgetFlag)
            presenter
                = std::make_shared<QtBasedPresenter>(QtBasedPresenter::CustomWidgetFactory(name));
        else
            presenter = std::make_shared<QtBasedPresenter>();
    }
    // Set before the caller can show anything, because Show copies the timeout into each popup as
    // it builds it.
    presenter->SetAutoHideTimeout(timeout);
    return presenter;
}

std::shared_ptr<IPresenter> Factory::CreatePresenter(const QString& name)
{
    // With flags 0 the flexible branch is never taken, so the standard widget is used whatever the
    // name.
    return CreateNativePresenterOrCustomWithParams(0, 0, name);
}

Factory& Factory::operator=(const Factory&)
{
    return *this;
}

Factory& Factory::operator=(Factory&&)
{
    return *this;
}

} // namespace Tarkel::Nuvalet::Presenter
