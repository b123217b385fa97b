// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "PopupConstants.h"
#include "PopupUnderTest.h"
#include "ScreenConstants.h"
#include "TestAnimationDriver.h"
#include "WorkArea.h"

#include <QApplication>
#include <QTest>
#include <QVector>
#include <QWindow>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

using PopupConstants::SlideDuration;
using ScreenConstants::Screen;
using Tarkel::Nuvalet::NotificationPopup;

namespace {

const QSize ContentSize(350, 150);
constexpr int SettleTimeout = 5000;

template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> Adopt(Reply* reply)
{
    return { reply, &std::free };
}

/**
 * Plays a window manager on a connection of its own: the root window's list of what it
 * supports, and dock windows with struts. What it made goes with it.
 */
class Desktop
{
public:
    Desktop()
        : connection(xcb_connect(nullptr, nullptr))
        , root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root)
    { }
    ~Desktop()
    {
        xcb_delete_property(connection, root, Atom("_NET_SUPPORTED"));
        xcb_disconnect(connection); // the docks go with their connection
    }

    xcb_atom_t Atom(const char* name)
    {
        const auto reply = Adopt(xcb_intern_atom_reply(connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    void Support(const QVector<QByteArray>& names)
    {
        QVector<xcb_atom_t> atoms;
        for (const QByteArray& name : names)
            atoms.append(Atom(name.constData()));
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, Atom("_NET_SUPPORTED"),
            XCB_ATOM_ATOM, 32, static_cast<uint32_t>(atoms.size()), atoms.constData());
        xcb_flush(connection);
    }

    /**
     * Maps a dock window whose property @p strutName holds @p strut, inside @p frames
     * windows of a window manager, nested, the outermost override-redirect; returns the
     * outermost window.
     */
    xcb_window_t AddDock(const char* strutName, const QVector<uint32_t>& strut, int frames)
    {
        QVector<xcb_window_t> windows;
        xcb_window_t parent = root;
        for (int i = 0; i <= frames; ++i) {
            const xcb_window_t window = xcb_generate_id(connection);
            const uint32_t overrideRedirect = i == 0 && frames > 0;
            xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, parent, 0, 0, 10, 10, 0,
                XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                &overrideRedirect);
            windows.append(window);
            parent = window;
        }
        const xcb_window_t dock = windows.last();
        const xcb_atom_t dockType = Atom("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, dock, Atom("_NET_WM_WINDOW_TYPE"),
            XCB_ATOM_ATOM, 32, 1, &dockType);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, dock, Atom(strutName),
            XCB_ATOM_CARDINAL, 32, static_cast<uint32_t>(strut.size()), strut.constData());
        if (frames > 0) {
            // Normal state, no icon window: what a window manager writes on a client it frames.
            const xcb_atom_t state = Atom("WM_STATE");
            const uint32_t normal[] = { 1, XCB_WINDOW_NONE };
            xcb_change_property(
                connection, XCB_PROP_MODE_REPLACE, dock, state, state, 32, 2, normal);
        }
        // The client first, its outermost frame last, as a window manager maps them.
        for (auto window = windows.crbegin(); window != windows.crend(); ++window)
            xcb_map_window(connection, *window);
        xcb_flush(connection);
        return windows.first();
    }

    /** Unmaps @p window: a dock that goes, or the frame a window manager hides it with. */
    void Unmap(xcb_window_t window)
    {
        xcb_unmap_window(connection, window);
        xcb_flush(connection);
    }

    /** The atoms of @p window's property @p name. */
    QVector<xcb_atom_t> Atoms(xcb_window_t window, const char* name)
    {
        const auto reply = Adopt(xcb_get_property_reply(connection,
            xcb_get_property(connection, 0, window, Atom(name), XCB_ATOM_ATOM, 0, 32), nullptr));
        QVector<xcb_atom_t> atoms;
        if (reply && reply->format == 32) {
            const auto* values
                = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
            for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
                atoms.append(values[i]);
        }
        return atoms;
    }

    bool OverrideRedirect(xcb_window_t window)
    {
        const auto reply = Adopt(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, window), nullptr));
        return reply && reply->override_redirect;
    }

private:
    xcb_connection_t* connection;
    xcb_window_t root;
};

} // namespace

// What the library tells an X11 desktop about its window, and what it learns from the
// desktop that Qt does not say.
class tst_X11Desktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void windowIsANotification();
    void availableAreaWithoutWorkArea_data();
    void availableAreaWithoutWorkArea();

private:
    /** Where the popup rests once it has slid in, shown afresh. */
    QRect RestingPlace();
    bool RestsAt(const QRect& place, QRect* seen);

    std::unique_ptr<TestAnimationDriver> driver;
    std::unique_ptr<PopupUnderTest> popup;
};

void tst_X11Desktop::initTestCase()
{
    if (!WorkArea::IsAvailable())
        QSKIP("needs an X server");
    QVERIFY(WorkArea::Set(Screen));
    driver = std::make_unique<TestAnimationDriver>();
    popup = std::make_unique<PopupUnderTest>(ContentSize);
}

void tst_X11Desktop::cleanup()
{
    QVERIFY(WorkArea::Set(Screen));
}

QRect tst_X11Desktop::RestingPlace()
{
    popup->popup->SmoothShow();
    driver->Step(SlideDuration);
    const QRect place = popup->window->geometry();
    popup->popup->SmoothHide();
    driver->Step(SlideDuration);
    return place;
}

bool tst_X11Desktop::RestsAt(const QRect& place, QRect* seen)
{
    // The desktop's changes reach the library through the X server: show until they have.
    return QTest::qWaitFor([&] { return (*seen = RestingPlace()) == place; }, SettleTimeout);
}

// Typed as a notification for compositors' rules, not as the tool tip Qt makes it, and still
// an override-redirect window that takes no focus, also when shown again.
void tst_X11Desktop::windowIsANotification()
{
    Desktop desktop;
    const xcb_atom_t notification = desktop.Atom("_NET_WM_WINDOW_TYPE_NOTIFICATION");
    QWidget host;
    host.setGeometry(100, 100, 300, 200);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    host.activateWindow(); // no window manager gives it the focus
    QVERIFY(QTest::qWaitForWindowActive(&host));

    for (int show = 0; show < 2; ++show) {
        popup->popup->SmoothShow();
        driver->Step(SlideDuration);
        QVERIFY(QTest::qWaitForWindowExposed(popup->window));
        const auto id = static_cast<xcb_window_t>(popup->window->winId());
        QCOMPARE(desktop.Atoms(id, "_NET_WM_WINDOW_TYPE"), QVector<xcb_atom_t> { notification });
        QVERIFY(desktop.OverrideRedirect(id));
        QTest::mouseClick(popup->content, Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(QGuiApplication::focusWindow(), host.windowHandle());
        popup->popup->SmoothHide();
        driver->Step(SlideDuration);
    }
}

void tst_X11Desktop::availableAreaWithoutWorkArea_data()
{
    QTest::addColumn<bool>("listsWorkArea");
    QTest::addColumn<QByteArray>("strutName");
    QTest::addColumn<QVector<uint32_t>>("strut");
    QTest::addColumn<int>("frames");
    // What the desktop keeps for itself, and where a popup shown then rests.
    QTest::addColumn<QRect>("reserved");
    QTest::addColumn<QRect>("place");

    // Docks as no window manager of tst_windowmanagers places them: unframed, or deeper
    // than i3 frames them. left, right, top, bottom, then the first and last row or column
    // of each.
    QTest::newRow("left dock, whole-edge strut")
        << false << QByteArray("_NET_WM_STRUT") << QVector<uint32_t> { 60, 0, 0, 0 } << 0
        << QRect(0, 0, 60, 1080) << QRect(70, 919, 350, 150);
    QTest::newRow("bottom dock two frames deep")
        << false << QByteArray("_NET_WM_STRUT_PARTIAL")
        << QVector<uint32_t> { 0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 1919 } << 2
        << QRect(0, 1040, 1920, 40) << QRect(1559, 879, 350, 150);
    // _NET_WORKAREA says the bottom 40 rows are kept; the window manager computed it, and the
    // dock's struts are its business.
    QTest::newRow("work area listed: Qt's answer")
        << true << QByteArray("_NET_WM_STRUT_PARTIAL")
        << QVector<uint32_t> { 0, 0, 30, 0, 0, 0, 0, 0, 0, 1919, 0, 0 } << 0
        << QRect(0, 1040, 1920, 40) << QRect(1559, 879, 350, 150);
}

// A window manager such as i3 publishes no _NET_WORKAREA: the docks' struts are what is
// reserved, as they appear and go, for popups on the screen and those shown later.
void tst_X11Desktop::availableAreaWithoutWorkArea()
{
    QFETCH(bool, listsWorkArea);
    QFETCH(QByteArray, strutName);
    QFETCH(QVector<uint32_t>, strut);
    QFETCH(int, frames);
    QFETCH(QRect, reserved);
    QFETCH(QRect, place);
    const QRect wholeScreen(1559, 919, 350, 150);
    const auto describe = [](const QRect& r) {
        return QStringLiteral("rests at %1, %2 %3x%4")
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height());
    };

    Desktop desktop;
    QVector<QByteArray> supported { "_NET_SUPPORTED", "_NET_WM_STRUT_PARTIAL", "_NET_WM_STRUT" };
    if (listsWorkArea) {
        supported.append("_NET_WORKAREA");
        QVERIFY(WorkArea::Set(ScreenConstants::BottomTaskbar));
    }
    desktop.Support(supported);
    // On the screen before the dock comes: it makes way.
    popup->popup->SmoothShow();
    driver->Step(SlideDuration);
    const xcb_window_t dock = desktop.AddDock(strutName.constData(), strut, frames);
    QTRY_VERIFY2_WITH_TIMEOUT(!popup->window->geometry().intersects(reserved),
        qPrintable(describe(popup->window->geometry())), SettleTimeout);
    popup->popup->SmoothHide();
    driver->Step(SlideDuration);

    QRect seen;
    QVERIFY2(RestsAt(place, &seen), qPrintable(describe(seen)));
    if (listsWorkArea)
        return;
    // On the screen as the dock goes, or its frame: it moves back. Once the library has seen
    // the popup's own window come, which could be what makes it look again.
    popup->popup->SmoothShow();
    driver->Step(SlideDuration);
    QVERIFY(QTest::qWaitForWindowExposed(popup->window));
    QTest::qWait(200);
    desktop.Unmap(dock);
    QVERIFY2(
        driver->StepUntil([&] { return popup->window->geometry() == wholeScreen; }, SettleTimeout),
        qPrintable(describe(popup->window->geometry())));
    popup->popup->SmoothHide();
    driver->Step(SlideDuration);
    QVERIFY2(RestsAt(wholeScreen, &seen), qPrintable(describe(seen)));
}

QTEST_MAIN(tst_X11Desktop)
#include "tst_x11desktop.moc"
