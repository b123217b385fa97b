// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_FLEXIBLENOTIFICATIONWIDGET_H
#define NUVALET_FLEXIBLENOTIFICATIONWIDGET_H

#include <QFrame>

#include <memory>

class QLabel;
class QPushButton;
class QToolButton;

namespace Tarkel::Nuvalet {
class INotification;
}

namespace Tarkel::Nuvalet::Presenter {

/**
 * Content whose children sit where the host's style sheet puts them, through the six
 * position properties, and whose size comes from the style sheet's min-/max- sizes.
 * A left press on the body runs Launch, the top-right tool button RemindLater; either
 * then closes the widget.
 */
class FlexibleNotificationWidget : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(int iconX READ GetIconX WRITE SetIconX)
    Q_PROPERTY(int iconY READ GetIconY WRITE SetIconY)
    Q_PROPERTY(int titleX READ GetTitleX WRITE SetTitleX)
    Q_PROPERTY(int titleY READ GetTitleY WRITE SetTitleY)
    Q_PROPERTY(int messageX READ GetMessageX WRITE SetMessageX)
    Q_PROPERTY(int messageY READ GetMessageY WRITE SetMessageY)

public:
    FlexibleNotificationWidget(std::shared_ptr<INotification> notification, QWidget* parent);
    ~FlexibleNotificationWidget() override;

    int GetIconX() const;
    void SetIconX(int x);
    int GetIconY() const;
    void SetIconY(int y);
    int GetTitleX() const;
    void SetTitleX(int x);
    int GetTitleY() const;
    void SetTitleY(int y);
    int GetMessageX() const;
    void SetMessageX(int x);
    int GetMessageY() const;
    void SetMessageY(int y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* icon;
    QLabel* title;
    QLabel* informativeMessage;
    QPushButton* launchButton;
    QToolButton* remindButton;
    std::shared_ptr<INotification> notification;
};

} // namespace Tarkel::Nuvalet::Presenter

#endif // NUVALET_FLEXIBLENOTIFICATIONWIDGET_H
