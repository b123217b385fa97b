// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include <Nuvalet/IPresenter.h>

namespace Tarkel::Nuvalet {

// Defined out of line so that the special members are exported with the class.
IPresenter::IPresenter() = default;
IPresenter::IPresenter(const IPresenter&) = default;
IPresenter::~IPresenter() = default;
IPresenter& IPresenter::operator=(const IPresenter&) = default;

} // namespace Tarkel::Nuvalet
