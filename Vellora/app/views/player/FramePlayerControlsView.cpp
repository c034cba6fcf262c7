#include "Vellora/app/views/player/FramePlayerControlsView.h"

#include "Vellora/app/common/ControlNames.h"
#include "Vellora/app/views/common/ValueLabel.h"
#include "Vellora/app/views/player/FramePlayerControlsViewController.h"
#include "Vellora/app/views/player/FramePlayerEditorView.h"
#include "Vellora/app/views/player/FramePlayerSliderView.h"
#include "Vellora/app/views/player/PlayerToolbarView.h"
#include "Vellora/model/TextLocalizer.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace vellora {

namespace {

constexpr int barHeight = 44;

QToolButton* transportButton(QWidget* parent, const QString& role, const char* toolTipKey, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    const QString toolTip = TextLocalizer::localize(QString::fromLatin1(toolTipKey));
    nameControl(button, QStringLiteral("player.") + role, toolTip);
    button->setToolTip(toolTip);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

FramePlayerControlsView::FramePlayerControlsView(FramePlayerControlsViewController& owner, QWidget* parent)
    : QWidget(parent)
    , controller(owner)
    , editor(new FramePlayerEditorView(this))
    , slider(new FramePlayerSliderView)
    , bar(new PlayerToolbarView(this))
{
    setObjectName(QStringLiteral("player"));
    // A click anywhere on the player gives it the keys.
    setFocusPolicy(Qt::StrongFocus);
    const QString imageTitle = TextLocalizer::localize(QStringLiteral("FramePlayerImageToolTip"));
    editor->setAccessibleName(imageTitle);

    frameFirst = transportButton(bar, QStringLiteral("first"), "FramePlayerFirstFrameToolTip", QStyle::SP_MediaSkipBackward);
    frameBackward = transportButton(bar, QStringLiteral("backward"), "FramePlayerPreviousFrameToolTip", QStyle::SP_MediaSeekBackward);
    pausePlay = transportButton(bar, QStringLiteral("playPause"), "FramePlayerPlayPauseToolTip", QStyle::SP_MediaPlay);
    frameForward = transportButton(bar, QStringLiteral("forward"), "FramePlayerNextFrameToolTip", QStyle::SP_MediaSeekForward);
    frameLast = transportButton(bar, QStringLiteral("last"), "FramePlayerLastFrameToolTip", QStyle::SP_MediaSkipForward);

    slider->setParent(bar);
    nameControl(slider, QStringLiteral("player.timeline"), TextLocalizer::localize(QStringLiteral("FramePlayerTimelineToolTip")));

    framesText = new ValueLabel(bar);
    nameControl(framesText, QStringLiteral("player.frames"), TextLocalizer::localize(QStringLiteral("FramePlayerFramesToolTip")));
    framesText->setMinimumWidth(framesText->fontMetrics().horizontalAdvance(QStringLiteral("00000 / 00000")));
    framesText->setAlignment(Qt::AlignCenter);

    more = new QToolButton(bar);
    const QString moreTitle = TextLocalizer::localize(QStringLiteral("FramePlayerMoreToolTip"));
    nameControl(more, QStringLiteral("player.more"), moreTitle);
    more->setToolTip(moreTitle);
    more->setText(QStringLiteral("\u2026"));
    more->setPopupMode(QToolButton::InstantPopup);
    more->setAutoRaise(true);
    more->setFocusPolicy(Qt::NoFocus);
    more->setMenu(new QMenu(more));

    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 2, 8, 2);
    barLayout->setSpacing(2);
    for (QToolButton* button : {frameFirst, frameBackward, pausePlay, frameForward, frameLast})
        barLayout->addWidget(button);
    barLayout->addWidget(slider, 1);
    barLayout->addWidget(framesText);
    barLayout->addWidget(more);
    bar->setFixedHeight(barHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(editor, 1);
    layout->addWidget(bar);
}

void FramePlayerControlsView::keyPressEvent(QKeyEvent* event)
{
    if (controller.keyDown(*event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

} // namespace vellora
