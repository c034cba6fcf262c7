#include "Vellora/app/views/player/PlayerToolbarView.h"

#include "Corvane/controls/VisualEffectView.h"

#include <QtCore/QChildEvent>

namespace vellora {

PlayerToolbarView::PlayerToolbarView(QWidget* parent)
    : QWidget(parent)
{
    background = new corvane::VisualEffectView(corvane::VisualEffectView::Material::titlebar, this);
    background->setObjectName(QStringLiteral("player.bar.background"));
    background->lower();
}

void PlayerToolbarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    background->setGeometry(rect());
}

void PlayerToolbarView::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    // Controls added later are drawn over the background too.
    if (event->added() && background && event->child() != background)
        background->lower();
}

} // namespace vellora
