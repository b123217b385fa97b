// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include <Nuvalet/INotification.h>

namespace Tarkel::Nuvalet {

// Defined out of line so that the special members are exported with the class.
INotification::INotification() = default;
INotification::INotification(const INotification&) = default;
INotification::~INotification() = default;
INotification& INotification::operator=(const INotification&) = default;

} // namespace Tarkel::Nuvalet
