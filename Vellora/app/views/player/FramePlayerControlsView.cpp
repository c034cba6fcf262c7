/*
 * Builds the player's widget tree and hands key presses to the controller. The bar creates the
 * layout with its transport buttons, and the constructor appends the timeline, the frames text and
 * the menu button to that same layout. The menu is left empty here; the controller fills it once
 * the view exists, so the button and its menu must be ready when the constructor ends.
 */
#include "Vellora/app/views/player/FramePlayerControlsView.h"

#include "Platform/appkit/MenuButtonAccessible.h"
#include "Vellora/app/common/ControlNames.h"
#include "Vellora/app/views/common/ValueLabel.h"
#include "Vellora/app/views/player/FramePlayerControlsViewController.h"
#include "Vellora/app/views/player/FramePlayerEditorView.h"
#include "Vellora/app/views/player/FramePlayerSliderView.h"
#include "Vellora/model/TextLocalizer.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace vellora {

// The controller is kept by reference and used at each key press, so it must outlive the view.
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

    QHBoxLayout& barLayout = bar->addTransportButtons(QStringLiteral("player"));

    // Created without a parent, the slider belongs to the bar from here on.
    slider->setParent(bar);
    nameControl(slider, QStringLiteral("player.timeline"), TextLocalizer::localize(QStringLiteral("FramePlayerTimelineToolTip")));

    framesText = new ValueLabel(bar);
    nameControl(framesText, QStringLiteral("player.frames"), TextLocalizer::localize(QStringLiteral("FramePlayerFramesToolTip")));
    // Room for five digits on both sides is reserved, so the timeline keeps its width while the
    // numbers grow.
    framesText->setMinimumWidth(framesText->fontMetrics().horizontalAdvance(QStringLiteral("00000 / 00000")));
    framesText->setAlignment(Qt::AlignCenter);

    platform::MenuButtonAccessible::install();
    more = new QToolButton(bar);
    // Its menu before anything else: the first ask for the accessible interface keeps what the button was then.
    more->setPopupMode(QToolButton::InstantPopup);
    more->setMenu(new QMenu(more));
    const QString moreTitle = TextLocalizer::localize(QStringLiteral("FramePlayerMoreToolTip"));
    nameControl(more, QStringLiteral("player.more"), moreTitle);
    more->setToolTip(moreTitle);
    more->setText(QStringLiteral("\u2026"));
    more->setAutoRaise(true);
    // Clicking the button must not take the keyboard focus from the player.
    more->setFocusPolicy(Qt::NoFocus);

    // The stretch of 1 gives the timeline all spare width.
    barLayout.addWidget(slider, 1);
    barLayout.addWidget(framesText);
    barLayout.addWidget(more);
    bar->setFixedHeight(PlayerToolbarView::barHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(editor, 1);
    layout->addWidget(bar);
}

void FramePlayerControlsView::keyPressEvent(QKeyEvent* event)
{
    // A key the controller declines goes to QWidget, which ignores it so that the parent widget
    // can have it.
    if (controller.keyDown(*event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

} // namespace vellora
