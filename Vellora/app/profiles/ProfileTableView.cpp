/*
 * Lets rows be dragged to a new place within a table, without moving them itself. A drag carries
 * the selected row numbers as a JSON array under rowType; while it hovers, dropRow turns the
 * pointer's position into an insertion row, which paintEvent marks with a line. On a drop the
 * numbers are checked against the model and rowsDropped is emitted, leaving the reordering to its
 * receiver. Changed cells are also announced to screen readers.
 */
#include "Vellora/app/profiles/ProfileTableView.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtGui/QAccessible>
#include <QtGui/QDrag>
#include <QtGui/QDragMoveEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>

#include <algorithm>
#include <set>

namespace vellora {

ProfileTableView::ProfileTableView(QString draggedRowType, QWidget* parent)
    : QTableView(parent)
    , rowType(std::move(draggedRowType))
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Qt's own indicator is off because paintEvent draws one from indicatorRow.
    setDropIndicatorShown(false);
}

QMimeData* ProfileTableView::mimeDataForRows(const platform::IndexSet& rows) const
{
    QJsonArray array;
    for (const int row : rows)
        array.append(row);
    auto* payload = new QMimeData;
    payload->setData(rowType, QJsonDocument(array).toJson(QJsonDocument::Compact));
    return payload;
}

std::optional<int> ProfileTableView::dropRow(const QPoint& position) const
{
    // No row lies here when the position is below the last one or the table is empty; the drop
    // then appends.
    const int row = rowAt(position.y());
    if (row < 0)
        return model() ? model()->rowCount() : 0;
    const QRect rect = visualRect(model()->index(row, 0));
    // Only the outer quarters of a row accept a drop. For a row from y 0 to 39 the edge is 10: 0
    // to 9 means before it, 30 to 39 after it, and 10 to 29 nowhere.
    const int edge = std::max(2, rect.height() / 4);
    if (position.y() < rect.top() + edge)
        return row;
    if (position.y() > rect.bottom() - edge)
        return row + 1;
    return std::nullopt;
}

std::optional<platform::IndexSet> ProfileTableView::droppedRows(const QMimeData* payload) const
{
    if (!payload || !payload->hasFormat(rowType) || !model())
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(payload->data(rowType));
    if (!document.isArray() || document.array().isEmpty())
        return std::nullopt;
    // One bad entry rejects the whole payload. With five rows, [1,3] is taken, while [1,5], [1,1]
    // and [1.5] each give nothing.
    std::set<int> rows;
    for (const auto& value : document.array()) {
        const double row = value.toDouble(-1);
        if (!value.isDouble() || row != static_cast<int>(row) || row < 0 || row >= model()->rowCount()
            || !rows.insert(static_cast<int>(row)).second)
            return std::nullopt;
    }
    return platform::IndexSet(rows.begin(), rows.end());
}

void ProfileTableView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    QTableView::dataChanged(topLeft, bottomRight, roles);
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    const int firstShownRow = rowAt(0);
    if (!cells || firstShownRow < 0)
        return;
    // A move or a sort names the whole list as changed: only the rows on
    // screen are announced, so a long list does not flood the screen reader.
    const int lastRowUnderViewport = rowAt(viewport()->height() - 1);
    // When the rows end above the viewport's bottom there is no row at its last pixel, and the
    // model's last row is used.
    const int lastShownRow = lastRowUnderViewport < 0 ? model()->rowCount() - 1 : lastRowUnderViewport;
    const int lastRow = std::min(bottomRight.row(), lastShownRow);
    for (int row = std::max(topLeft.row(), firstShownRow); row <= lastRow; ++row) {
        for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
            if (QAccessibleInterface* cell = cells->cellAt(row, column)) {
                QAccessibleEvent nameChange(cell, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&nameChange);
            }
        }
    }
}

void ProfileTableView::startDrag(Qt::DropActions)
{
    platform::IndexSet rows;
    // Only rows selected in all their columns are returned.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.insert(index.row());
    if (rows.isEmpty())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeDataForRows(rows));
    // The result is ignored and no row is removed here, since the receiver of rowsDropped does the
    // moving.
    drag->exec(Qt::MoveAction);
}

bool ProfileTableView::acceptsDrag(const QMimeData* payload, const QPoint& position) const
{
    return payload && payload->hasFormat(rowType) && dropRow(position).has_value();
}

// Judges the type alone; the position is judged on each move.
void ProfileTableView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasFormat(rowType)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void ProfileTableView::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint position = event->position().toPoint();
    const bool accepted = acceptsDrag(event->mimeData(), position);
    // Cleared over the middle of a row, so the line shows only where a drop would be taken.
    indicatorRow = accepted ? dropRow(position) : std::nullopt;
    viewport()->update();
    if (!accepted) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ProfileTableView::dragLeaveEvent(QDragLeaveEvent* event)
{
    indicatorRow.reset();
    viewport()->update();
    QTableView::dragLeaveEvent(event);
}

void ProfileTableView::dropEvent(QDropEvent* event)
{
    // Cleared before the checks, so a refused drop leaves no line behind either.
    indicatorRow.reset();
    viewport()->update();
    const auto row = dropRow(event->position().toPoint());
    const auto rows = droppedRows(event->mimeData());
    if (!row || !rows) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // The target row counts positions with the dragged rows still in place, from 0 up to the row
    // count, which means the end.
    Q_EMIT rowsDropped(*rows, *row);
}

void ProfileTableView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (!indicatorRow || !model())
        return;
    const int rows = model()->rowCount();
    // A target equal to the row count has no row of its own, so the line goes under the last one,
    // or at the top of an empty table.
    int y = 0;
    if (*indicatorRow < rows)
        y = visualRect(model()->index(*indicatorRow, 0)).top();
    else if (rows > 0)
        y = visualRect(model()->index(rows - 1, 0)).bottom();
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawLine(0, y, viewport()->width(), y);
}

} // namespace vellora
