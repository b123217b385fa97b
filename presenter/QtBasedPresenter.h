// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_QTBASEDPRESENTER_H
#define NUVALET_QTBASEDPRESENTER_H

#include <Nuvalet/IPresenter.h>

#include <functional>
#include <memory>

class QString;
class QWidget;

namespace Tarkel::Nuvalet::Presenter {

/** Builds a new parentless content widget for one notification; the caller owns it. */
using WidgetFactory = std::function<QWidget*(std::shared_ptr<INotification>)>;

class QtBasedPresenterPrivate;

/** Shows one notification at a time in a NotificationPopup that it owns. */
class QtBasedPresenter : public virtual IPresenter
{
public:
    /** A presenter of the standard widget. */
    QtBasedPresenter();
    explicit QtBasedPresenter(const WidgetFactory& widgetFactory);
    ~QtBasedPresenter() override;

    void Show(std::shared_ptr<INotification> notification) override;
    void Hide(std::shared_ptr<INotification> notification) override;
    bool IsSupported(int code) override;
    void SetAutoHideTimeout(int timeout) override;

    /** Builds the standard widget. */
    static WidgetFactory DefaultWidgetFactory();
    /** Builds the flexible widget, with @p name as its object name (also when empty). */
    static WidgetFactory CustomWidgetFactory(const QString& name);

private:
    std::unique_ptr<QtBasedPresenterPrivate> d;
};

} // namespace Tarkel::Nuvalet::Presenter

#endif // NUVALET_QTBASEDPRESENTER_H
