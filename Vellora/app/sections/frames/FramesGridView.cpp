#include "Vellora/app/sections/frames/FramesGridView.h"

#include <QtCore/QItemSelectionModel>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>

namespace vellora {

FramesGridView::FramesGridView(QWidget* parent)
    : QListView(parent)
{
    setViewMode(QListView::IconMode);
    // Items keep their places; a drag moves frames, not item positions.
    setMovement(QListView::Static);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSpacing(0);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The cells of a row take the width less the inset at the left; the last
    // cell's spacing may reach into the right inset.
    setViewportMargins(contentInset, contentInset, contentInset - itemSpacing, contentInset);
}

int FramesGridView::contentWidth() const
{
    // The list lays items out as if the vertical scroll bar were shown, so
    // that showing it never takes a column away.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    return maximumViewportSize().width() - scrollBar - itemSpacing;
}

void FramesGridView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        QListView::mousePressEvent(event);
        return;
    }
    const QModelIndex clicked = indexAt(event->position().toPoint());
    if (clicked.isValid() && !selectionModel()->isSelected(clicked))
        selectionModel()->setCurrentIndex(clicked, QItemSelectionModel::ClearAndSelect);
    event->accept();
}

void FramesGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click has no action of its own on a frame.
    event->accept();
}

void FramesGridView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    Q_EMIT contentWidthChanged();
}

} // namespace vellora
