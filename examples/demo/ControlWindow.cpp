// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ControlWindow.h"

#include "DemoNotification.h"
#include "OwnContentWidget.h"
#include "ui_ControlWindow.h"

#include <Nuvalet/INotification.h>
#include <Nuvalet/NotificationPopup.h>
#include <Nuvalet/PresenterFactory.h>

#include <QTextDocument>
#include <QTime>

using Tarkel::Nuvalet::NotificationPopup;
using Tarkel::Nuvalet::Presenter::Factory;

namespace {

// The object name that flexible.qss addresses as #flexibleNotification.
const QString FlexibleWidgetName = QStringLiteral("flexibleNotification");

} // namespace

// Shows what is typed into the form in one of two ways: through a presenter, or as an own widget
// in a popup that the window holds itself. ShowNotification chooses by the combo box, and each way
// first drops the other's objects, so at most one of presenter and ownPopup is set and
// HideNotification can tell from them what to hide. Actions and close reasons come back through
// callbacks into the log. The form has to be set up before its buttons can be connected.
ControlWindow::ControlWindow(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ControlWindow>())
{
    ui->setupUi(this);
    connect(ui->showButton, &QPushButton::clicked, this, &ControlWindow::ShowNotification);
    connect(ui->hideButton, &QPushButton::clicked, this, &ControlWindow::HideNotification);
    connect(ui->clearLogButton, &QPushButton::clicked, ui->logView, &QPlainTextEdit::clear);
}

// Members go in reverse order: the popups, which report into the log, before the form.
ControlWindow::~ControlWindow() = default;

void ControlWindow::SetContent(Content content)
{
    // The enumerator's value is the row number, so the order of Content and of the combo box's
    // rows must change together.
    ui->contentCombo->setCurrentIndex(static_cast<int>(content));
}

void ControlWindow::ShowNotification()
{
    const Content content = SelectedContent();
    if (content == Content::OwnWidget)
        ShowOwnWidget();
    else
        ShowThroughPresenter(content);
}

void ControlWindow::HideNotification()
{
    // Neither pointer is cleared when a popup closes by itself, so a later click still logs and
    // calls hide. Before the first show both are null and nothing happens.
    if (presenter && shownNotification) {
        Log(tr("Hide: presenter->Hide() (a presenter reports no close reason)"));
        presenter->Hide(shownNotification);
    } else if (ownPopup) {
        Log(tr("Hide: popup->SmoothHide()"));
        ownPopup->SmoothHide();
    }
}

ControlWindow::Content ControlWindow::SelectedContent() const
{
    // Without a selected row the index is -1, which matches no enumerator; ShowNotification then
    // takes the presenter path with the standard widget.
    return static_cast<Content>(ui->contentCombo->currentIndex());
}

NotificationTexts ControlWindow::TypedTexts() const
{
    NotificationTexts texts;
    texts.title = ui->titleEdit->text();
    texts.message = ui->messageEdit->toPlainText();
    texts.launchText = ui->launchTextEdit->text();
    texts.remindText = ui->remindTextEdit->text();
    texts.launchVisible = ui->launchVisibleCheck->isChecked();
    // Labels take text that looks like HTML as rich text; this is how a host shows
    // untrusted text as it is.
    if (ui->literalCheck->isChecked()) {
        // Only the title and the message are converted; the button texts go on as typed.
        texts.title = Qt::convertFromPlainText(texts.title);
        texts.message = Qt::convertFromPlainText(texts.message);
    }
    return texts;
}

void ControlWindow::ShowThroughPresenter(Content content)
{
    // The own popup goes first, so that it does not stay beside the presenter's.
    ownPopup.reset();
    const int timeout = ui->timeoutSpin->value();
    // The presenter is reused while the content stays the same, since the kind of widget is chosen
    // at its creation.
    if (!presenter || presenterContent != content) {
        // A new presenter replaces the old one, whose popup vanishes with it.
        auto& factory = Factory::GetInstance();
        presenter = content == Content::FlexibleWidget
            ? factory.CreateNativePresenterOrCustomWithParams(
                timeout, Factory::FlexibleWidgetFlag, FlexibleWidgetName)
            : factory.CreateNativePresenterOrCustomWithParams(timeout, 0, QString());
        // Means something only while presenter is set: ShowOwnWidget resets the presenter but
        // leaves this value, and the null check above covers that.
        presenterContent = content;
    }
    // Needed for a reused presenter, which was created with the timeout of an earlier show.
    presenter->SetAutoHideTimeout(timeout);

    // The actions run inside the click; they may call the presenter, but logging is
    // all this demo does.
    auto reportAction = [this](const QString& action, const QString& title) {
        Log(tr("%1 (\"%2\")").arg(action, title));
    };
    // A new object for each show, holding the texts as they are now. It is kept because Hide has
    // to name the same notification.
    shownNotification = std::make_shared<DemoNotification>(TypedTexts(), reportAction);
    presenter->Show(shownNotification);
    Log(tr("Show: %1 widget, %2")
            .arg(content == Content::FlexibleWidget ? tr("flexible") : tr("standard"),
                timeout > 0 ? tr("hides after %1 ms").arg(timeout) : tr("never hides by itself")));
}

void ControlWindow::ShowOwnWidget()
{
    presenter.reset();
    shownNotification.reset();

    const NotificationTexts texts = TypedTexts();
    const int timeout = ui->timeoutSpin->value();
    // The new popup is built before the assignment destroys the previous one.
    ownPopup = std::make_unique<NotificationPopup>(
        new OwnContentWidget(texts.title, texts.message), true);
    ownPopup->SetAutoHideTimeout(timeout);
    // Set before SmoothShow, so that the callback is in place before the popup can close.
    ownPopup->SetOnClosedCallback([this](NotificationPopup::CloseReason reason) {
        Log(reason == NotificationPopup::ClosedByUser ? tr("Closed: ClosedByUser")
                                                      : tr("Closed: ClosedAutomatically"));
    });
    ownPopup->SmoothShow();
    Log(tr("Show: own widget in a NotificationPopup, %1")
            .arg(timeout > 0 ? tr("hides after %1 ms").arg(timeout) : tr("never hides by itself")));
}

void ControlWindow::Log(const QString& line)
{
    ui->logView->appendPlainText(
        QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz  ")) + line);
}
