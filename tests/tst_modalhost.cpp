// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "FakeNotification.h"
#include "NativeGeometry.h"
#include "PopupConstants.h"
#include "PopupLookup.h"
#include "PopupTestFixture.h"
#include "RealInput.h"
#include "ScreenConstants.h"
#include "WorkArea.h"
#include "config-nuvalet.h"
#if NUVALET_WITH_X11
#include "DesktopSession.h"
#endif

#include <Nuvalet/PresenterFactory.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <memory>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

using PopupConstants::SlideDuration;
using ScreenConstants::SettleTimeout;
using Tarkel::Nuvalet::IPresenter;
using Tarkel::Nuvalet::Presenter::Factory;

namespace {

enum class Dialog
{
    ApplicationModal, // a QDialog, as exec() makes it
    WindowModal, // a QMessageBox over the host's window alone
    FileDialog, // Qt's own file dialog, application modal
};

enum class Target
{
    LaunchButton,
    RemindButton,
    Body, // the flexible widget's own area, which launches
};

// The flexible widget laid out for clicks: the launch button at its origin, the remind
// button in its top right corner, and nothing in its bottom right part but itself.
const QString FlexibleStyle = QStringLiteral(
    "#flexible { min-width: 382px; max-width: 382px; min-height: 126px; max-height: 126px; "
    "qproperty-titleX: 92; qproperty-titleY: 18; qproperty-messageX: 92; "
    "qproperty-messageY: 44; }");

QDialog* MakeDialog(Dialog kind, QWidget* host)
{
    switch (kind) {
    case Dialog::ApplicationModal: {
        // Something in it to hold the focus, as a host's dialog has.
        auto* dialog = new QDialog(host);
        (new QVBoxLayout(dialog))->addWidget(new QLineEdit(dialog));
        return dialog;
    }
    case Dialog::WindowModal: {
        // No icon: wine has none of the system's.
        auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Modal"),
            QStringLiteral("Go on?"), QMessageBox::Yes | QMessageBox::No, host);
        box->setWindowModality(Qt::WindowModal);
        return box;
    }
    case Dialog::FileDialog: {
        auto* dialog = new QFileDialog(host);
        // Qt's own dialog: the native one is a window system's, not a Qt window.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        // A small folder: wine's file system root takes seconds to list.
        dialog->setDirectory(QDir::tempPath());
        return dialog;
    }
    }
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Dialog)
Q_DECLARE_METATYPE(Target)

// A host with a modal dialog open still gets its notifications acted on: the popup is no
// part of the dialog's task, and Qt would block its input like that of every other window.
// Judged with real input: QTest's events go to the widget directly, past any block.
class ModalHostTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void clickActsWhileDialogOpen_data();
    void clickActsWhileDialogOpen();
    void hoverHoldsCountdownWhileDialogOpen_data();
    void hoverHoldsCountdownWhileDialogOpen();

private:
    // Runs @p check while a dialog of @p kind is in its exec() over a shown, active host window.
    void RunInsideDialog(Dialog kind, const std::function<void(QDialog*)>& check);
    void ShowPopup(IPresenter& presenter, std::shared_ptr<FakeNotification> notification,
        QPointer<QWidget>* shown);
    void VerifyDialogKeepsFocus(QDialog* dialog);

#if NUVALET_WITH_X11
    std::unique_ptr<DesktopSession> desktop;
#endif
    std::unique_ptr<PopupTestFixture> fixture;
};

void ModalHostTest::initTestCase()
{
    if (!RealInput::IsAvailable())
        QSKIP("no real input here (xdotool on X11)");
#if NUVALET_WITH_X11
    // A real window manager decides activation and focus on X11: one for the test's run where
    // the display has none. On Windows the system itself does.
    const QString openbox = QStringLiteral("openbox");
    if (QGuiApplication::platformName() == QLatin1String("xcb")
        && DesktopSession::MissingProgram(openbox).isEmpty()
        && !DesktopSession::WindowManagerOnDisplay()) {
        desktop = std::make_unique<DesktopSession>(openbox);
        QVERIFY2(desktop->running, "openbox did not start");
    }
#endif
    fixture = std::make_unique<PopupTestFixture>();
    qApp->setStyleSheet(FlexibleStyle);
    WorkArea::RequireTestScreen();
}

void ModalHostTest::init()
{
    fixture->Init();
}

void ModalHostTest::cleanup()
{
    TestAnimationDriver::FlushPostedEvents();
    fixture->VerifyNothingLeft();
}

void ModalHostTest::cleanupTestCase()
{
    qApp->setStyleSheet(QString());
    fixture.reset();
#if NUVALET_WITH_X11
    desktop.reset();
#endif
    PopupTestFixture::MovePointerAway();
}

void ModalHostTest::RunInsideDialog(Dialog kind, const std::function<void(QDialog*)>& check)
{
    QWidget host;
    host.setWindowTitle(QStringLiteral("Host"));
    host.setGeometry(100, 100, 400, 300);
    host.show();
    // Clicked, as a user would: a window manager need not activate the first window of a
    // process that has had no input yet.
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QVERIFY(RealInput::Click(host.geometry().center()));
    QVERIFY(QTest::qWaitForWindowActive(&host));

    std::unique_ptr<QDialog> dialog(MakeDialog(kind, &host));
    dialog->move(150, 150);
    bool checked = false;
    QTimer::singleShot(0, dialog.get(), [&] {
        checked = true;
        if (QTest::qWaitForWindowActive(dialog.get()))
            check(dialog.get());
        else
            QTest::qFail("the dialog never became active", __FILE__, __LINE__);
        dialog->done(0);
    });
    dialog->exec();
    QVERIFY(checked);
    // Qt asks the X server where a window the window manager moved is: windows destroyed
    // before the manager's last moves have arrived make those questions fail.
    host.hide();
    QTest::qWait(200);
}

void ModalHostTest::ShowPopup(
    IPresenter& presenter, std::shared_ptr<FakeNotification> notification, QPointer<QWidget>* shown)
{
    presenter.Show(std::move(notification));
    const QWidgetList windows = PopupLookup::Windows();
    QCOMPARE(windows.size(), 1);
    QWidget* window = windows.first();
    fixture->driver.Step(SlideDuration);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Input goes where the window system has the window, and Qt maps it from there.
    QTRY_COMPARE_WITH_TIMEOUT(NativeGeometry::Of(window), window->geometry(), SettleTimeout);
    *shown = window;
}

void ModalHostTest::VerifyDialogKeepsFocus(QDialog* dialog)
{
    // Activation arrives from the window system asynchronously: give it time to go wrong.
    QTest::qWait(300);
    QCOMPARE(QApplication::activeWindow(), dialog);
    QCOMPARE(QGuiApplication::focusWindow(), dialog->windowHandle());
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && dialog->isAncestorOf(focus));
#ifdef Q_OS_WIN
    QCOMPARE(GetForegroundWindow(), reinterpret_cast<HWND>(dialog->winId()));
#endif
}

void ModalHostTest::clickActsWhileDialogOpen_data()
{
    QTest::addColumn<Dialog>("dialog");
    QTest::addColumn<bool>("flexible");
    QTest::addColumn<Target>("target");

    const struct
    {
        const char* name;
        Dialog dialog;
    } dialogs[] = {
        { "application modal", Dialog::ApplicationModal },
        { "window modal", Dialog::WindowModal },
        { "file dialog", Dialog::FileDialog },
    };
    const struct
    {
        const char* name;
        bool flexible;
        Target target;
    } targets[] = {
        { "standard launch", false, Target::LaunchButton },
        { "standard remind", false, Target::RemindButton },
        { "flexible launch", true, Target::LaunchButton },
        { "flexible remind", true, Target::RemindButton },
        { "flexible body", true, Target::Body },
    };
    for (const auto& dialog : dialogs) {
        for (const auto& target : targets) {
            QTest::addRow("%s, %s", dialog.name, target.name)
                << dialog.dialog << target.flexible << target.target;
        }
    }
}

// Each button, and the flexible widget's body, runs its action at a real click; the dialog
// keeps the focus and stays active.
void ModalHostTest::clickActsWhileDialogOpen()
{
    QFETCH(Dialog, dialog);
    QFETCH(bool, flexible);
    QFETCH(Target, target);

    RunInsideDialog(dialog, [&](QDialog* modal) {
        const auto presenter = Factory::GetInstance().CreateNativePresenterOrCustomWithParams(
            0, flexible ? Factory::FlexibleWidgetFlag : 0, QStringLiteral("flexible"));
        const auto notification = std::make_shared<FakeNotification>();
        QPointer<QWidget> window;
        ShowPopup(*presenter, notification, &window);
        QVERIFY(window);
        const QWidget* content = PopupLookup::Content(window);
        QVERIFY(content);

        QPoint point;
        switch (target) {
        case Target::LaunchButton: {
            const QWidget* button = PopupLookup::LaunchButton(content);
            QVERIFY(button && button->isVisible());
            point = button->mapToGlobal(button->rect().center());
            break;
        }
        case Target::RemindButton: {
            const QWidget* button = PopupLookup::RemindButton(content);
            QVERIFY(button && button->isVisible());
            point = button->mapToGlobal(button->rect().center());
            break;
        }
        case Target::Body:
            point = content->mapToGlobal(QPoint(content->width() - 40, content->height() - 20));
            QCOMPARE(content->childAt(content->mapFromGlobal(point)), nullptr);
            break;
        }
        QVERIFY(window->geometry().contains(point));
        QVERIFY(RealInput::Click(point));

        const bool launches = target != Target::RemindButton;
        QTRY_COMPARE(notification->calls.launch, launches ? 1 : 0);
        QTRY_COMPARE(notification->calls.remindLater, launches ? 0 : 1);
        // Acted on, the popup slides out.
        QVERIFY(PopupLookup::RunningSlide(window));
        fixture->driver.Step(SlideDuration);
        QVERIFY(!window->isVisible());
        VerifyDialogKeepsFocus(modal);
    });
}

void ModalHostTest::hoverHoldsCountdownWhileDialogOpen_data()
{
    QTest::addColumn<Dialog>("dialog");

    QTest::newRow("application modal") << Dialog::ApplicationModal;
    QTest::newRow("window modal") << Dialog::WindowModal;
    QTest::newRow("file dialog") << Dialog::FileDialog;
}

// The pointer over the popup holds its countdown, and the countdown goes on once it leaves.
void ModalHostTest::hoverHoldsCountdownWhileDialogOpen()
{
    QFETCH(Dialog, dialog);

    // Long enough to reach the popup before it runs out, also on a loaded machine.
    constexpr int Timeout = 2000;
    RunInsideDialog(dialog, [&](QDialog* modal) {
        const auto presenter
            = Factory::GetInstance().CreateNativePresenterOrCustomWithParams(Timeout, 0, {});
        QPointer<QWidget> window;
        ShowPopup(*presenter, std::make_shared<FakeNotification>(), &window);
        QVERIFY(window);
        QVERIFY(RealInput::MovePointer(window->geometry().center()));
        QTRY_VERIFY(window->underMouse());

        // Past the moment the countdown would have ended.
        QTest::qWait(Timeout + 1000);
        QVERIFY(window->isVisible());
        QVERIFY(!PopupLookup::RunningSlide(window));

        QVERIFY(RealInput::MovePointer(modal->geometry().center()));
        QVERIFY(fixture->driver.StepUntil([&] { return !window->isVisible(); }, 4 * Timeout));
        VerifyDialogKeepsFocus(modal);
    });
}

QTEST_MAIN(ModalHostTest)
#include "tst_modalhost.moc"
