// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_NOTIFICATIONTEXT_H
#define NUVALET_NOTIFICATIONTEXT_H

#include <Nuvalet/nuvalet_export.h>

class QLabel;
class QString;

namespace Tarkel::Nuvalet {

/**
 * @brief Shows @p text in @p label as the library's own widgets show titles and messages.
 *
 * For a host's own content that shows text from elsewhere: the label gets the markup that
 * INotification::GetTitle() documents and nothing else, at a bounded cost, and its text
 * format is set to match. Call it again to change the text.
 */
NUVALET_EXPORT void SetNotificationText(QLabel* label, const QString& text);

} // namespace Tarkel::Nuvalet

#endif // NUVALET_NOTIFICATIONTEXT_H
