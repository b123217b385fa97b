// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
// A host for the screen-reader test: a window whose line edit has the focus, and two
// presenters, one of the standard and one of the flexible widget. The test drives it
// through standard input ("standard", "flexible", "quit") and reads what it did on
// standard output: "ready", "focus <object name>", "<action> <title>".
#include <Nuvalet/INotification.h>
#include <Nuvalet/PresenterFactory.h>

#include <QApplication>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QVBoxLayout>

#include <cstdio>
#include <unistd.h>

using namespace Tarkel::Nuvalet;

namespace {

void Say(const QString& line)
{
    // The newline ends one report for the test, which reads line by line.
    std::printf("%s\n", qPrintable(line));
    // Standard output into a pipe is fully buffered; without the flush the test would wait for a
    // line still held here.
    std::fflush(stdout);
}

class HostNotification : public INotification
{
public:
    HostNotification(QString title, QString message, QString launch, QString remind)
        : title(std::move(title))
        , message(std::move(message))
        , launch(std::move(launch))
        , remind(std::move(remind))
    { }

    QString GetLaunchButtonText() const override { return launch; }
    QString GetRemindButtonText() const override { return remind; }
    QString GetTitle() const override { return title; }
    QString GetInformativeMessage() const override { return message; }
    bool IsLaunchButtonVisible() const override { return true; }
    // The title in the report tells which of the two popups was acted on: "Launch Meeting at ten"
    // comes from the flexible one.
    void Launch() override { Say(QStringLiteral("Launch ") + title); }
    void RemindLater() override { Say(QStringLiteral("RemindLater ") + title); }

private:
    const QString title;
    const QString message;
    const QString launch;
    const QString remind;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The flexible widget takes its size from the host's style sheet.
    app.setStyleSheet(QStringLiteral("#flexibleNotification { min-width: 360px; max-width: 360px;"
                                     " min-height: 110px; max-height: 110px; }"));

    // Declared after the application so that it is destroyed first, taking the line edit, its
    // child, with it.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Screen reader host"));
    auto* edit = new QLineEdit(&window);
    // The focus reports print object names, so focus coming back to this edit reads "focus
    // hostEdit".
    edit->setObjectName(QStringLiteral("hostEdit"));
    edit->setAccessibleName(QStringLiteral("Host input"));
    (new QVBoxLayout(&window))->addWidget(edit);
    window.setGeometry(100, 100, 300, 80);
    window.show();
    window.activateWindow();
    edit->setFocus();
    // The new widget is null when no widget of this application has the focus any more; that is
    // reported as "focus none".
    QObject::connect(&app, &QApplication::focusChanged, [](QWidget*, QWidget* now) {
        Say(QStringLiteral("focus ") + (now ? now->objectName() : QStringLiteral("none")));
    });

    auto& factory = Presenter::Factory::GetInstance();
    // Each presenter owns its own popup, so showing one notification does not replace the other's.
    // Both live until main returns.
    const auto standard = factory.CreateNativePresenterOrCustomWithParams(0, 0, QString());
    // The name must match the #flexibleNotification selector of the style sheet above, or the size
    // rules do not reach the widget.
    const auto flexible = factory.CreateNativePresenterOrCustomWithParams(
        0, Presenter::Factory::FlexibleWidgetFlag, QStringLiteral("flexibleNotification"));

    // Commands are compared whole and without their newline; an unknown or empty one does nothing.
    const auto run = [&](const QByteArray& command) {
        if (command == "quit") {
            QApplication::quit();
        } else if (command == "standard") {
            // A new notification for each command: repeating "standard" makes the presenter
            // replace its previous popup with a fresh one.
            standard->Show(std::make_shared<HostNotification>(QStringLiteral("Update available"),
                QStringLiteral("Version 2.4 is ready to install."), QStringLiteral("Install now"),
                QStringLiteral("Remind me later")));
        } else if (command == "flexible") {
            flexible->Show(std::make_shared<HostNotification>(QStringLiteral("Meeting at ten"),
                QStringLiteral("Room 4, <b>second</b> floor."), QStringLiteral("Join"),
                QStringLiteral("Snooze")));
        }
    };
    // Keeps an unfinished line between reads: "stan" followed by "dard\nquit\n" runs "standard",
    // then "quit".
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        // One read per activation, so it does not block the event loop; the notifier fires again
        // while input remains.
        const ssize_t size = read(STDIN_FILENO, buffer, sizeof buffer);
        // Zero is the end of the input and a negative size a failure. Both quit, so the host does
        // not outlive a test that closes its end; an unfinished line is discarded.
        if (size <= 0) {
            run("quit");
            return;
        }
        pending.append(buffer, static_cast<int>(size));
        for (int end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            run(pending.left(end));
            // Removes the newline too; otherwise the next search would find it again at position 0
            // and the loop would not end.
            pending.remove(0, end + 1);
        }
    });
    Say(QStringLiteral("ready"));
    return app.exec();
}
