// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "ControlWindow.h"
#include "ScreenshotTour.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nuvalet-demo"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Shows Nuvalet's notification popups: type a notification, pick its content, press Show."));
    parser.addHelpOption();
    const QCommandLineOption screenshots(QStringLiteral("screenshots"),
        QStringLiteral("Put the taskbar at each edge of the X11 screen in turn (on Wayland: leave "
                       "the bars where they are), write pictures of the standard and the flexible "
                       "popup into <dir> and exit."),
        QStringLiteral("dir"));
    parser.addOption(screenshots);
    parser.process(app);

    // The flexible widget is a child of a popup that the host cannot reach as a widget:
    // its looks and layout come from the application's style sheet.
    QFile styleSheet(QStringLiteral(":/demo/flexible.qss"));
    if (styleSheet.open(QIODevice::ReadOnly | QIODevice::Text))
        app.setStyleSheet(QString::fromUtf8(styleSheet.readAll()));

    ControlWindow window;
    if (parser.isSet(screenshots))
        return ScreenshotTour(window).Run(parser.value(screenshots));
    window.show();
    return QApplication::exec();
}
