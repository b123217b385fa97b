// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "OwnContentWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

OwnContentWidget::OwnContentWidget(const QString& title, const QString& message, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("ownContent"));
    // The popup is translucent: without a background of its own the content floats.
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // What screen readers speak when the popup shows: the message may be rich text.
    setAccessibleName(title);
    setAccessibleDescription(QTextDocumentFragment::fromHtml(message).toPlainText());

    auto* titleLabel = new QLabel(title, this);
    QFont titleFont = titleLabel->font();
    titleFont.setBold(true);
    titleLabel->setFont(titleFont);

    auto* messageLabel = new QLabel(message, this);
    messageLabel->setWordWrap(true);

    auto* dismissButton = new QPushButton(tr("Dismiss"), this);
    connect(dismissButton, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(dismissButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel);
    layout->addWidget(messageLabel, 1);
    layout->addLayout(buttons);

    // The popup takes its size from the minimum size and never resizes its content: a
    // fixed size makes both agree.
    setFixedSize(340, 120);
}
