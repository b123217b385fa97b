// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_CONTENTDESCRIPTION_H
#define NUVALET_CONTENTDESCRIPTION_H

class QLabel;
class QWidget;

namespace Tarkel::Nuvalet::Presenter {

/**
 * Tells the popup and assistive technology what a content widget shows: its accessible name
 * becomes the title's text and its accessible description the message's, both as plain
 * text, since a label may show rich text.
 */
class ContentDescription
{
public:
    static void Apply(QWidget* content, const QLabel* title, const QLabel* message);
};

} // namespace Tarkel::Nuvalet::Presenter

#endif // NUVALET_CONTENTDESCRIPTION_H
