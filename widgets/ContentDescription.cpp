// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ContentDescription.h"

#include <QLabel>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace Tarkel::Nuvalet::Presenter {

namespace {

// What the label reads as, decided the way QLabel decides how to show its text.
QString PlainText(const QLabel* label)
{
    const QString text = label->text();
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

} // namespace

void ContentDescription::Apply(QWidget* content, const QLabel* title, const QLabel* message)
{
    content->setAccessibleName(PlainText(title));
    content->setAccessibleDescription(PlainText(message));
}

} // namespace Tarkel::Nuvalet::Presenter
