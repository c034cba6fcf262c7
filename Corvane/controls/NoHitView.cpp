/*
 * Limits the widget's mask to its visible children, so clicks between them reach what lies behind.
 * The mask is rebuilt whenever a child comes, goes, moves, resizes, shows or hides.
 */
#include "Corvane/controls/NoHitView.h"

#include <QtCore/QEvent>
#include <QtGui/QRegion>

namespace corvane {

NoHitView::NoHitView(QWidget* parent)
    : QWidget(parent)
{
    updateMask();
}

bool NoHitView::event(QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        // A child's own moves and visibility changes are sent to the child, so a filter is needed
        // to see them.
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            child->installEventFilter(this);
    }
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved || event->type() == QEvent::Resize)
        updateMask();
    return handled;
}

bool NoHitView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // A child moved to another parent still has this filter; its events no longer matter here.
        if (watched->parent() == this)
            updateMask();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void NoHitView::updateMask()
{
    QRegion region;
    for (QObject* object : children()) {
        const auto* child = qobject_cast<QWidget*>(object);
        // isHidden, not isVisible, which is false for all children until this widget is shown.
        if (child && !child->isHidden())
            region += child->geometry();
    }
    // An empty mask means no mask to Qt: with no child to hit, let every click through.
    setAttribute(Qt::WA_TransparentForMouseEvents, region.isEmpty());
    if (region.isEmpty())
        clearMask();
    else
        setMask(region);
}

} // namespace corvane
