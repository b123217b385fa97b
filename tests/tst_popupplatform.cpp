// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "MissingPopupPlatform.h"
#include "PopupPlatform.h"
#include "ScreenPlacement.h"
#include "TransientPopupPlatform.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

// What the platform seam decides on its own: which back end a platform plugin gets in each
// build, and where the fallback for compositors without layer surfaces attaches popups.
// tst_waylandpopups shows in real compositors what comes of it.

using Tarkel::Nuvalet::BottomCornerAreas;
using Tarkel::Nuvalet::MissingPopupPlatform;
using Tarkel::Nuvalet::PopupPlatform;
using Tarkel::Nuvalet::TransientPopupPlatform;

Q_DECLARE_METATYPE(PopupPlatform::Kind)
Q_DECLARE_METATYPE(PopupPlatform::BackEnds)

namespace {

QStringList platformMessages;

// The platform's own category only: Qt's offscreen plugin has notes of its own.
void RecordPlatformMessage(
    QtMsgType /*type*/, const QMessageLogContext& context, const QString& message)
{
    if (qstrcmp(context.category, "nuvalet.platform") == 0)
        platformMessages.append(message);
}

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
    void missingBackEndSaysSoOnce_data();
    void missingBackEndSaysSoOnce();
    void anchorIsTheFocusedWindow();
    void popupsOnTheScreenKeepTheirAnchor();
    void windowlessHostHasNoAnchor();
};

void tst_PopupPlatform::chosenBackEnd_data()
{
    QTest::addColumn<QString>("platformName");
    QTest::addColumn<PopupPlatform::BackEnds>("built");
    QTest::addColumn<bool>("hasLayerShell");
    QTest::addColumn<PopupPlatform::Kind>("kind");
    QTest::addColumn<int>("asked");

    using BackEnd = PopupPlatform::BackEnd;
    using Kind = PopupPlatform::Kind;
    const PopupPlatform::BackEnds none;
    const PopupPlatform::BackEnds all = BackEnd::X11 | BackEnd::LayerShell;
    QTest::newRow("xcb, all built") << QStringLiteral("xcb") << all << true << Kind::X11 << 0;
    QTest::newRow("xcb, X11 built")
        << QStringLiteral("xcb") << PopupPlatform::BackEnds(BackEnd::X11) << false << Kind::X11
        << 0;
    QTest::newRow("xcb, only layer shell built")
        << QStringLiteral("xcb") << PopupPlatform::BackEnds(BackEnd::LayerShell) << true
        << Kind::Missing << 0;
    QTest::newRow("xcb, none built")
        << QStringLiteral("xcb") << none << false << Kind::Missing << 0;
    QTest::newRow("wayland, layer shell")
        << QStringLiteral("wayland") << all << true << Kind::LayerShell << 1;
    QTest::newRow("wayland-egl, layer shell")
        << QStringLiteral("wayland-egl") << all << true << Kind::LayerShell << 1;
    QTest::newRow("wayland, compositor without")
        << QStringLiteral("wayland") << all << false << Kind::TransientPopups << 1;
    // The compositor is not asked: a build without layer-shell-qt has no way to.
    QTest::newRow("wayland, layer shell not built")
        << QStringLiteral("wayland") << PopupPlatform::BackEnds(BackEnd::X11) << true
        << Kind::TransientPopups << 0;
    QTest::newRow("wayland, none built")
        << QStringLiteral("wayland") << none << false << Kind::TransientPopups << 0;
    QTest::newRow("offscreen") << QStringLiteral("offscreen") << all << true << Kind::Qt << 0;
    QTest::newRow("offscreen, none built")
        << QStringLiteral("offscreen") << none << false << Kind::Qt << 0;
    QTest::newRow("windows") << QStringLiteral("windows") << all << true << Kind::Windows << 0;
    QTest::newRow("windows, none built")
        << QStringLiteral("windows") << none << false << Kind::Windows << 0;
    QTest::newRow("cocoa") << QStringLiteral("cocoa") << none << false << Kind::Qt << 0;
    QTest::newRow("empty name") << QString() << all << true << Kind::Qt << 0;
}

void tst_PopupPlatform::chosenBackEnd()
{
    QFETCH(QString, platformName);
    QFETCH(PopupPlatform::BackEnds, built);
    QFETCH(bool, hasLayerShell);
    QFETCH(PopupPlatform::Kind, kind);
    QFETCH(int, asked);
    int timesAsked = 0;
    const auto ask = [&] {
        ++timesAsked;
        return hasLayerShell;
    };
    QCOMPARE(PopupPlatform::ChooseKind(platformName, built, ask), kind);
    // Only a Wayland compositor is asked, and only through layer-shell-qt's connection.
    QCOMPARE(timesAsked, asked);
}

void tst_PopupPlatform::missingBackEndSaysSoOnce_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<int>("messages");

    QTest::newRow("off by default") << QString() << 0;
    QTest::newRow("category on") << QStringLiteral("nuvalet.platform.info=true") << 1;
}

void tst_PopupPlatform::missingBackEndSaysSoOnce()
{
    QFETCH(QString, rules);
    QFETCH(int, messages);
    QLoggingCategory::setFilterRules(rules);
    platformMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(RecordPlatformMessage);
    const auto restore = qScopeGuard([previous] {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
    });
    {
        MissingPopupPlatform platform(nullptr);
        // Every popup asks again: only the making says so.
        QWidget first(nullptr, Qt::ToolTip);
        QWidget second(nullptr, Qt::ToolTip);
        for (QWidget* popup : { &first, &second }) {
            platform.RemakeWindow(popup);
            // Opaque whatever the window system: nothing here can tell whether it blends.
            QVERIFY(!popup->testAttribute(Qt::WA_TranslucentBackground));
            QVERIFY(popup->autoFillBackground());
        }
    }
    QCOMPARE(platformMessages.size(), messages);
    if (messages > 0)
        QVERIFY2(platformMessages.first().contains(QGuiApplication::platformName()),
            qPrintable(platformMessages.first()));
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
