// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_POPUPUNDERTEST_H
#define NUVALET_POPUPUNDERTEST_H

#include <Nuvalet/NotificationPopup.h>

#include <QPointer>
#include <QSize>
#include <QVector>
#include <QWidget>

#include <memory>

/**
 * A popup around a plain content widget of a given minimum (and initial) size, with no
 * auto-hide timeout, recording every close report. Its destruction takes the content
 * along, also when the popup gave it back.
 */
struct PopupUnderTest
{
    using Reasons = QVector<Tarkel::Nuvalet::NotificationPopup::CloseReason>;

    explicit PopupUnderTest(const QSize& contentMinimum, bool ownsWidget = true);
    ~PopupUnderTest();
    PopupUnderTest(const PopupUnderTest&) = delete;
    PopupUnderTest& operator=(const PopupUnderTest&) = delete;

    QPointer<QWidget> content;
    std::unique_ptr<Tarkel::Nuvalet::NotificationPopup> popup;
    /** The popup's window, as a host finds it: the content's parent. */
    QPointer<QWidget> window;
    Reasons reasons;
};

#endif // NUVALET_POPUPUNDERTEST_H
