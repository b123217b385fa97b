// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "MarkupFilter.h"

#include <Nuvalet/NotificationText.h>

#include <QLabel>

namespace Tarkel::Nuvalet {

void SetNotificationText(QLabel* label, const QString& text)
{
    if (!label)
        return;
    const Presenter::MarkupFilter::Label filtered = Presenter::MarkupFilter::ForLabel(text);
    // A label lays its current text out again in a new format: a plain text that holds
    // markup after its first line would be taken for rich text.
    label->clear();
    label->setTextFormat(filtered.format);
    label->setText(filtered.text);
}

} // namespace Tarkel::Nuvalet
