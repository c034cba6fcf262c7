#pragma once

#include "Vellora/model/TimelapseFrame.h"

#include "Corvane/foundation/collections/SelectableArrayEdition.h"

#include <QtCore/QAbstractTableModel>

#include <functional>
#include <vector>

namespace vellora {

class Timelapse;

// The frames of a time-lapse as rows of an item model, one column per list
// column (the grid shows column 0). The model keeps its own copy of the
// frames, so that it can announce each change before making it: a frames
// edition becomes inserted, removed, moved or changed rows, never a reset. A
// removal or move of many scattered rows is one reordering of the rows (a
// layout change, which the selection and the current row follow), then for
// a removal one removal of the rows it left last.
//
// Frames dragged within the display travel as DraggedFrames under the
// display's private type; a drop moves them through the time-lapse (one undo
// step), whose move edition then comes back to the model.
class FramesItemModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The frame's file URL.
    static constexpr int frameURLRole = Qt::UserRole + 1;

    // `dropsOnItems`: a drop on a row moves the frames before it (the grid);
    // otherwise only drops between rows are taken (the list).
    FramesItemModel(Timelapse& timelapse, QString dragType, bool dropsOnItems, QObject* parent = nullptr);

    const QString& dragType() const { return privateDragType; }
    const std::vector<TimelapseFrame>& frames() const { return shownFrames; }

    // Brings the rows to the time-lapse's frames as the edition says.
    void applyEdition(const corvane::SelectableArrayEdition& edition);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override;

private:
    // Where a drop lands, as a position counted before the move; none when refused.
    std::optional<int> dropDestination(int row, const QModelIndex& parent) const;
    void insertRows(int count, int at);
    void removeRowSet(const platform::IndexSet& rows);
    void moveRowSet(const platform::IndexSet& rows, int to);
    // The rows' order (order[new row] = old row) once `rows` moved before `to`.
    std::vector<int> rowsMoved(const platform::IndexSet& rows, int to) const;
    // Puts the rows in `order` (order[new row] = old row) as one layout change.
    void reorderRows(const std::vector<int>& order);
    // Any difference left (a reload) becomes row inserts or removals at the
    // end and one change of every row.
    void reloadRows();
    void renumber();

    Timelapse& timelapse;
    QString privateDragType;
    bool dropsOnItems;
    std::vector<TimelapseFrame> shownFrames;
    // The number each row shows. Numbers travel with their rows through an
    // edit and are brought up to date after it, as one change of the column.
    std::vector<int> shownNumbers;
};

} // namespace vellora
