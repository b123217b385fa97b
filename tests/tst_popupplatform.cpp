// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "PopupPlatform.h"
#include "ScreenPlacement.h"
#include "TransientPopupPlatform.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

// What the platform seam decides on its own: which back end a platform plugin gets, and where
// the fallback for compositors without layer surfaces attaches popups. tst_waylandpopups shows
// in real compositors what comes of it.

using Tarkel::Nuvalet::BottomCornerAreas;
using Tarkel::Nuvalet::PopupPlatform;
using Tarkel::Nuvalet::TransientPopupPlatform;

Q_DECLARE_METATYPE(PopupPlatform::Kind)

namespace {

std::unique_ptr<QWidget> ShowHostWindow(const QRect& geometry)
{
    auto window = std::make_unique<QWidget>();
    window->setGeometry(geometry);
    window->show();
    return window;
}

} // namespace

class tst_PopupPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chosenBackEnd_data();
    void chosenBackEnd();
    void anchorIsTheFocusedWindow();
    void popupsOnTheScreenKeepTheirAnchor();
    void windowlessHostHasNoAnchor();
};

void tst_PopupPlatform::chosenBackEnd_data()
{
    QTest::addColumn<QString>("platformName");
    QTest::addColumn<bool>("hasLayerShell");
    QTest::addColumn<PopupPlatform::Kind>("kind");

#ifdef NUVALET_HAVE_X11
    const PopupPlatform::Kind x11 = PopupPlatform::Kind::X11;
#else
    const PopupPlatform::Kind x11 = PopupPlatform::Kind::Qt;
#endif
#ifdef NUVALET_HAVE_LAYER_SHELL
    const PopupPlatform::Kind layerShell = PopupPlatform::Kind::LayerShell;
#else
    const PopupPlatform::Kind layerShell = PopupPlatform::Kind::TransientPopups;
#endif
    QTest::newRow("xcb") << QStringLiteral("xcb") << false << x11;
    QTest::newRow("wayland, layer shell") << QStringLiteral("wayland") << true << layerShell;
    QTest::newRow("wayland-egl, layer shell")
        << QStringLiteral("wayland-egl") << true << layerShell;
    QTest::newRow("wayland, none")
        << QStringLiteral("wayland") << false << PopupPlatform::Kind::TransientPopups;
    QTest::newRow("offscreen") << QStringLiteral("offscreen") << false << PopupPlatform::Kind::Qt;
    QTest::newRow("windows") << QStringLiteral("windows") << false << PopupPlatform::Kind::Windows;
    QTest::newRow("cocoa") << QStringLiteral("cocoa") << false << PopupPlatform::Kind::Qt;
}

void tst_PopupPlatform::chosenBackEnd()
{
    QFETCH(QString, platformName);
    QFETCH(bool, hasLayerShell);
    QFETCH(PopupPlatform::Kind, kind);
    int asked = 0;
    const auto ask = [&] {
        ++asked;
        return hasLayerShell;
    };
    QCOMPARE(PopupPlatform::ChooseKind(platformName, ask), kind);
    // Only a Wayland compositor is asked: the round trip needs its connection.
    if (!platformName.startsWith(QLatin1String("wayland")))
        QCOMPARE(asked, 0);
}

void tst_PopupPlatform::anchorIsTheFocusedWindow()
{
    TransientPopupPlatform platform(nullptr);
    const auto first = ShowHostWindow(QRect(0, 0, 400, 300));
    const auto second = ShowHostWindow(QRect(500, 100, 600, 400));
    second->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), second->windowHandle());
    QCOMPARE(platform.Anchor(), second->windowHandle());
    QCOMPARE(platform.Areas().available, BottomCornerAreas(second->geometry()).available);
    QCOMPARE(platform.Areas().full, BottomCornerAreas(second->geometry()).full);

    // A hidden window holds no popup: the one still shown does.
    second->hide();
    QCOMPARE(platform.Anchor(), first->windowHandle());
}

void tst_PopupPlatform::popupsOnTheScreenKeepTheirAnchor()
{
    TransientPopupPlatform platform(nullptr);
    const auto first = ShowHostWindow(QRect(0, 0, 400, 300));
    first->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), first->windowHandle());

    QWidget popup(nullptr, Qt::ToolTip);
    popup.resize(100, 50);
    platform.PrepareWindow(&popup);
    popup.show();
    QCOMPARE(popup.windowHandle()->transientParent(), first->windowHandle());

    // A window focused meanwhile does not split the stack.
    const auto second = ShowHostWindow(QRect(500, 100, 600, 400));
    second->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), second->windowHandle());
    QCOMPARE(platform.Anchor(), first->windowHandle());

    // Shown again once hidden, the popup goes to the window in use.
    popup.hide();
    QCOMPARE(platform.Anchor(), second->windowHandle());
    popup.show();
    QCOMPARE(popup.windowHandle()->transientParent(), second->windowHandle());
}

void tst_PopupPlatform::windowlessHostHasNoAnchor()
{
    TransientPopupPlatform platform(nullptr);
    QWidget popup(nullptr, Qt::ToolTip);
    platform.PrepareWindow(&popup);
    popup.show();
    QVERIFY(!platform.Anchor());
    QVERIFY(!popup.windowHandle()->transientParent());
    // Placed by the compositor; Qt's areas are what there is to tell.
    const PopupPlatform base(nullptr);
    QCOMPARE(platform.Areas().available, base.Areas().available);
}

QTEST_MAIN(tst_PopupPlatform)
#include "tst_popupplatform.moc"
