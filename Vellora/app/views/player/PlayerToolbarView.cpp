/*
 * Builds a row of five icon buttons over a backdrop that the bar keeps in place by hand, since the
 * backdrop is not part of the row's layout. The constructor makes the backdrop;
 * addTransportButtons then makes the buttons and the layout, which it returns so that the caller
 * can append widgets of its own. Resizes and added children arrive as Qt events, on which the
 * backdrop is fitted or lowered again.
 */
#include "Vellora/app/views/player/PlayerToolbarView.h"

#include "Vellora/app/common/ControlNames.h"
#include "Vellora/model/TextLocalizer.h"

#include "Corvane/controls/VisualEffectView.h"

#include <QtCore/QChildEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

namespace vellora {

namespace {

QToolButton* transportButton(QWidget* parent, const QString& name, const char* toolTipKey, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    const QString toolTip = TextLocalizer::localize(QString::fromLatin1(toolTipKey));
    nameControl(button, name, toolTip);
    button->setToolTip(toolTip);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

PlayerToolbarView::PlayerToolbarView(QWidget* parent)
    : QWidget(parent)
{
    background = new corvane::VisualEffectView(corvane::VisualEffectView::Material::titlebar, this);
    background->setObjectName(QStringLiteral("player.bar.background"));
    background->lower();
}

// Call this once for a bar, and before the button getters: they dereference pointers that stay
// null until here, and a widget takes only one layout.
QHBoxLayout& PlayerToolbarView::addTransportButtons(const QString& prefix)
{
    frameFirst = transportButton(this, prefix + QStringLiteral(".first"), "FramePlayerFirstFrameToolTip", QStyle::SP_MediaSkipBackward);
    frameBackward = transportButton(this, prefix + QStringLiteral(".backward"), "FramePlayerPreviousFrameToolTip", QStyle::SP_MediaSeekBackward);
    pausePlay = transportButton(this, prefix + QStringLiteral(".playPause"), "FramePlayerPlayPauseToolTip", QStyle::SP_MediaPlay);
    frameForward = transportButton(this, prefix + QStringLiteral(".forward"), "FramePlayerNextFrameToolTip", QStyle::SP_MediaSeekForward);
    frameLast = transportButton(this, prefix + QStringLiteral(".last"), "FramePlayerLastFrameToolTip", QStyle::SP_MediaSkipForward);
    auto* row = new QHBoxLayout(this);
    // In a bar 44 high, the 2 above and below leave 40 for the controls.
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(2);
    for (QToolButton* button : {frameFirst, frameBackward, pausePlay, frameForward, frameLast})
        row->addWidget(button);
    return *row;
}

void PlayerToolbarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    background->setGeometry(rect());
}

// Qt also calls this while the constructor is still creating the backdrop, before the pointer to
// it is set, hence the null test.
void PlayerToolbarView::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    // Controls added later are drawn over the background too.
    if (event->added() && background && event->child() != background)
        background->lower();
}

} // namespace vellora
