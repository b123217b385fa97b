// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "PopupUnderTest.h"

using Tarkel::Nuvalet::NotificationPopup;

// Wraps a fresh widget in a popup, looks up the window only once the popup has become its parent,
// and tears both down again.
PopupUnderTest::PopupUnderTest(const QSize& contentMinimum, bool ownsWidget)
    : content(new QWidget)
    , popup(std::make_unique<NotificationPopup>(content, ownsWidget))
    , window(content->parentWidget())
{
    content->setMinimumSize(contentMinimum);
    content->resize(contentMinimum);
    popup->SetAutoHideTimeout(0);
    popup->SetOnClosedCallback(
        [this](NotificationPopup::CloseReason reason) { reasons.append(reason); });
}

PopupUnderTest::~PopupUnderTest()
{
    popup.reset();
    // If the popup's destruction deleted the content, the QPointer is null by now and this does
    // nothing.
    delete content;
}
