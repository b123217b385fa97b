// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_DEMO_CONTROLWINDOW_H
#define NUVALET_DEMO_CONTROLWINDOW_H

#include <QWidget>

#include <memory>

namespace Tarkel::Nuvalet {
class INotification;
class IPresenter;
class NotificationPopup;
} // namespace Tarkel::Nuvalet

namespace Ui {
class ControlWindow;
}

struct NotificationTexts;

/**
 * The demo's window: the person types a notification, picks its content and shows or
 * hides it; a log lists what the notification and the popup report.
 *
 * The window keeps the presenter (or its own popup) alive: dropping it would take the
 * popup off the screen at once.
 */
class ControlWindow : public QWidget
{
    Q_OBJECT

public:
    /** The rows of the content combo box, in order. */
    enum class Content
    {
        StandardWidget,
        FlexibleWidget,
        OwnWidget,
    };

    explicit ControlWindow(QWidget* parent = nullptr);
    ~ControlWindow() override;

    void SetContent(Content content);
    void ShowNotification();
    void HideNotification();

private:
    Content SelectedContent() const;
    NotificationTexts TypedTexts() const;
    void ShowThroughPresenter(Content content);
    void ShowOwnWidget();
    void Log(const QString& line);

    std::unique_ptr<Ui::ControlWindow> ui;
    std::shared_ptr<Tarkel::Nuvalet::IPresenter> presenter;
    Content presenterContent = Content::StandardWidget;
    std::shared_ptr<Tarkel::Nuvalet::INotification> shownNotification;
    std::unique_ptr<Tarkel::Nuvalet::NotificationPopup> ownPopup;
};

#endif // NUVALET_DEMO_CONTROLWINDOW_H
