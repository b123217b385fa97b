// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
// A minimal host application: it sees only the public headers, installed or embedded.

#include <Nuvalet/INotification.h>
#include <Nuvalet/NotificationPopup.h>
#include <Nuvalet/PresenterFactory.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

class HelloNotification : public Tarkel::Nuvalet::INotification
{
public:
    QString GetLaunchButtonText() const override { return QStringLiteral("Open"); }
    QString GetRemindButtonText() const override { return QStringLiteral("Later"); }
    QString GetTitle() const override { return QStringLiteral("Hello"); }
    QString GetInformativeMessage() const override
    {
        return QStringLiteral("Sent by a program that only sees the installed headers.");
    }
    bool IsLaunchButtonVisible() const override { return true; }
    void Launch() override { }
    void RemindLater() override { }
};

// Counts through the application's list of top-level widgets, so it finds the presenter's popup,
// to which main has no pointer. The class is matched by its fully qualified name as a string:
// renaming it or its namespace would still compile but count 0.
int VisiblePopups()
{
    int count = 0;
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) {
        if (window->isVisible() && window->inherits("Tarkel::Nuvalet::NotificationPopup"))
            ++count;
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    const std::shared_ptr<Tarkel::Nuvalet::IPresenter> presenter
        = Tarkel::Nuvalet::Presenter::Factory::GetInstance().CreatePresenter(QString());
    // The Qt-based presenter supports code 0 and no other.
    if (!presenter || !presenter->IsSupported(0)) {
        std::fprintf(stderr, "no usable presenter\n");
        return 1;
    }
    // Kept in a variable because Hide acts only on the very object that was shown, compared by
    // pointer.
    const auto notification = std::make_shared<HelloNotification>();
    presenter->Show(notification);

    auto* label = new QLabel(QStringLiteral("A host's own widget"));
    label->setMinimumSize(200, 60);
    // The popup takes over the label, so nothing here deletes it. Being declared after the
    // application, the popup is destroyed before it.
    Tarkel::Nuvalet::NotificationPopup popup(label, true);
    popup.SetAutoHideTimeout(0);
    popup.SmoothShow();

    // Counted inside the loop: Qt 6's quit() closes every window on its way out.
    int visible = 0;
    // Runs once the event loop has had 100 ms to bring up both popups. Capturing the local by
    // reference is fine, as main stays in exec() meanwhile.
    QTimer::singleShot(100, &app, [&visible] {
        visible = VisiblePopups();
        QCoreApplication::exit(0);
    });
    app.exec();

    // One popup comes from the presenter and one was built directly above; if either is missing,
    // the count is 1 and the program fails.
    if (visible != 2) {
        std::fprintf(stderr, "expected 2 visible popups, found %d\n", visible);
        return 1;
    }
    presenter->Hide(notification);
    return 0;
}
