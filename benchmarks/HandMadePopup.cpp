// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "HandMadePopup.h"

#include "PopupConstants.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace Tarkel::Nuvalet::Benchmarks {

namespace {

using PopupConstants::Margin;

// Builds a tooltip window with a title, a message and two buttons in plain Qt, and places, slides
// and hides it. CreateHandMadePopup() makes the frame and has its content filled in; the show and
// slide functions then set its geometry. Both ends of a slide come from HandMadeFullRect() and
// HandMadeCollapsedRect(), which read the primary screen anew on each call, so the work area must
// stay the same between a slide-in and its slide-out.
void BuildContent(QFrame* content, const NotificationTexts& texts)
{
    content->resize(HandMadeContentSize);
    content->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    content->setMinimumSize(HandMadeContentSize);

    auto* grid = new QGridLayout(content);
    auto* remindButton = new QPushButton(texts.remind, content);
    remindButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    grid->addWidget(remindButton, 2, 0, 1, 1);
    auto* title = new QLabel(texts.title, content);
    grid->addWidget(title, 0, 0, 1, 2);
    auto* message = new QLabel(texts.message, content);
    message->setWordWrap(true);
    grid->addWidget(message, 1, 0, 1, 2);
    auto* launchButton = new QPushButton(texts.launch, content);
    launchButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    launchButton->setAutoDefault(true);
    grid->addWidget(launchButton, 2, 1, 1, 1);

    QObject::connect(launchButton, &QPushButton::clicked, content, [content] { content->close(); });
    QObject::connect(remindButton, &QPushButton::clicked, content, [content] { content->close(); });
}

bool TaskbarAtTop(const QScreen* screen)
{
    // A strip reserved at the top pushes the available area down: 40 px make its top 40 against
    // the screen's 0. Strips on the other sides leave both tops equal.
    return screen->availableGeometry().top() > screen->geometry().top();
}

QPropertyAnimation* StartSlide(QFrame* frame, const QRect& from, const QRect& to)
{
    auto* animation = new QPropertyAnimation(frame, QByteArrayLiteral("geometry"), frame);
    animation->setDuration(PopupConstants::SlideDuration);
    animation->setStartValue(from);
    animation->setEndValue(to);
    // The animation deletes itself when it stops, so the returned pointer is good only while the
    // slide runs. The frame is its parent and takes it along if deleted earlier.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

} // namespace

QFrame* CreateHandMadePopup(const NotificationTexts& texts)
{
    auto* frame = new QFrame(nullptr, Qt::ToolTip | Qt::WindowStaysOnTopHint);
    frame->setAttribute(Qt::WA_Hover);
    frame->setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(frame);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // Not an item of the layout: the content keeps its own size, like the library's.
    BuildContent(new QFrame(frame), texts);
    return frame;
}

void ShowHandMadePopup(std::unique_ptr<QFrame>& frame, const NotificationTexts& texts)
{
    // Emptied first, because reset() with the new frame alone would build that one while the old
    // still exists.
    frame.reset();
    frame.reset(CreateHandMadePopup(texts));
    frame->setGeometry(HandMadeFullRect(HandMadeContentSize));
    frame->show();
}

QRect HandMadeFullRect(const QSize& size)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // right() and bottom() name the last pixel inside the area: for one 1920 px wide from 0,
    // right() is 1919 and a popup of 350 px starts at 1569 less Margin.
    const int x = area.right() - Margin - size.width();
    const int y
        = TaskbarAtTop(screen) ? area.top() + Margin : area.bottom() - Margin - size.height();
    return { QPoint(x, y), size };
}

QRect HandMadeCollapsedRect(const QRect& full)
{
    QRect collapsed = full;
    if (TaskbarAtTop(QGuiApplication::primaryScreen())) {
        collapsed.setHeight(0);
    } else {
        collapsed.setWidth(0);
        // moveTo() places the top left corner, so the rectangle without width sits on the last
        // column of the full one and grows leftwards. A full rectangle at x 1500, 350 wide,
        // collapses to x 1849.
        collapsed.moveTo(full.topRight());
    }
    return collapsed;
}

void SlideInHandMadePopup(QFrame* frame)
{
    const QRect full = HandMadeFullRect(HandMadeContentSize);
    // Started before show(), since starting applies the collapsed rectangle at once; shown first,
    // the frame could appear at another geometry.
    StartSlide(frame, HandMadeCollapsedRect(full), full);
    frame->show();
}

QPropertyAnimation* SlideOutHandMadePopup(QFrame* frame)
{
    const QRect full = HandMadeFullRect(HandMadeContentSize);
    QPropertyAnimation* animation = StartSlide(frame, full, HandMadeCollapsedRect(full));
    QObject::connect(animation, &QAbstractAnimation::finished, frame, &QWidget::hide);
    return animation;
}

} // namespace Tarkel::Nuvalet::Benchmarks
