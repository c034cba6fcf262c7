/*
 * A right press outside the selection selects its row before the context menu arrives, and it
 * never reaches QTableView, whose own press handling could change the selection.
 */
#include "Vellora/app/views/frames/RightClickTableView.h"

#include <QtGui/QMouseEvent>
#include <QtCore/QItemSelectionModel>

namespace vellora {

void RightClickTableView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    const int row = rowAt(event->position().toPoint().y());
    // rowAt gives -1 below the last row.
    if (row >= 0 && selectionModel() && !selectionModel()->isRowSelected(row, rootIndex())) {
        const QModelIndex clicked = model()->index(row, 0, rootIndex());
        selectionModel()->setCurrentIndex(clicked, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // The menu follows as a context-menu event.
    event->accept();
}

} // namespace vellora
