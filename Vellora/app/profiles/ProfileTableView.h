#pragma once

#include "Platform/foundation/IndexSet.h"

#include <QtCore/QMimeData>
#include <QtWidgets/QTableView>

#include <optional>

namespace vellora {

// The profiles window's list. Rows are reordered by dragging them between
// other rows of the same window: the drag carries the rows under a type that
// names this window only, a drop onto a row is refused, and the dropped rows
// are checked against the rows there are before anything moves.
class ProfileTableView : public QTableView {
    Q_OBJECT

public:
    explicit ProfileTableView(QString draggedRowType, QWidget* parent = nullptr);

    const QString& draggedRowType() const { return rowType; }
    // The drag payload of `rows`.
    QMimeData* mimeDataForRows(const platform::IndexSet& rows) const;
    // Where a drop at `position` (viewport coordinates) would insert: before
    // that row, or after the last; nothing for a drop onto a row.
    std::optional<int> dropRow(const QPoint& position) const;
    // The rows a payload carries when they are all rows of this list, each once; else nothing.
    std::optional<platform::IndexSet> droppedRows(const QMimeData* payload) const;

Q_SIGNALS:
    void rowsDropped(const platform::IndexSet& rows, int beforeRow);

protected:
    // Screen readers keep the names they have read until told that one changed.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles = QList<int>()) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool acceptsDrag(const QMimeData* payload, const QPoint& position) const;

    QString rowType;
    std::optional<int> indicatorRow;
};

} // namespace vellora
