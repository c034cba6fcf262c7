/*
 * Shows a popup frame beside an anchor and reports its life through signals. show() measures and
 * places the panel, while both closing calls end in the panel's own close event, which
 * eventFilter() turns into willClose and then, at the hide, didClose. There shouldClose may veto,
 * unless close() has raised forcingClose for the length of the call.
 */
#include "Corvane/controls/Popover.h"

#include "Corvane/controls/ViewHelpers.h"

#include <QtCore/QEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QVBoxLayout>

namespace corvane {

namespace {

// The distance between the popover and its anchor.
constexpr int gap = 2;

} // namespace

Popover::Popover(QObject* parent)
    : QObject(parent), panel(std::make_unique<QFrame>(nullptr, Qt::Popup))
{
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(panel.get());
    layout->setContentsMargins(8, 8, 8, 8);
    panel->installEventFilter(this);
}

Popover::~Popover()
{
    // The panel is a member and outlives this body; its last events must not reach a filter
    // already being destroyed.
    panel->removeEventFilter(this);
}

void Popover::setContentWidget(QWidget* widget)
{
    if (content)
        panel->layout()->removeWidget(content);
    content = widget;
    if (widget)
        panel->layout()->addWidget(widget);
}

bool Popover::isShown() const
{
    return panel->isVisible();
}

void Popover::show(const QRect& rect, QWidget& anchor, Qt::Edge side)
{
    edge = side;
    Q_EMIT willShow();
    // The size must be settled before placement, which uses it, and after willShow, whose handlers
    // may still change the content.
    panel->adjustSize();
    const QRect global(anchor.mapToGlobal(rect.topLeft()), rect.size());
    panel->move(placedBeside(global, panel->size(), side, gap));
    panel->show();
    Q_EMIT didShow();
}

void Popover::toggle(QWidget& view, Qt::Edge side)
{
    if (isShown())
        close();
    else
        show(view.rect(), view, side);
}

void Popover::toggleAtTop(QWidget& view) { toggle(view, Qt::TopEdge); }
void Popover::toggleAtBottom(QWidget& view) { toggle(view, Qt::BottomEdge); }
void Popover::toggleAtLeft(QWidget& view) { toggle(view, Qt::LeftEdge); }
void Popover::toggleAtRight(QWidget& view) { toggle(view, Qt::RightEdge); }

void Popover::performClose()
{
    if (isShown())
        panel->close();
}

void Popover::close()
{
    // Qt sends a close event even to a hidden widget, so without this check willClose could be
    // emitted with no didClose.
    if (!isShown())
        return;
    forcingClose = true;
    panel->close();
    forcingClose = false;
}

bool Popover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel.get()) {
        if (event->type() == QEvent::Close && !forcingClose && shouldClose && !shouldClose()) {
            // An ignored close event makes QWidget::close() leave the panel visible; returning
            // true keeps the panel's own handler from accepting it.
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::Close)
            Q_EMIT willClose();
        if (event->type() == QEvent::Hide)
            Q_EMIT didClose();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace corvane
