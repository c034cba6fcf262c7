#pragma once

// Applying a record to a table or collection view, on Qt: a thin
// table model over a list with a selection that turns each
// SelectableArrayEdition into the matching begin/end row calls, and the
// selection of select and reload records into its QItemSelectionModel.
//
// The list is read through a RowSource (a row count and a data callback), so
// any owner can use it: a SelectableArray (sourceOf), or the time-lapse and
// profile lists that build their records by hand. The list has already
// changed when the record arrives; the model keeps its own map from shown rows
// to list positions, moves it through the record step by step, and so always
// answers for the rows it has announced:
//   insert  beginInsertRows / endInsertRows for at ... at + count - 1
//   replace dataChanged for the row, every column
//   remove  beginRemoveRows / endRemoveRows, one run of rows at a time, highest first
//   move    one beginMoveRows / endMoveRows per row, in the order of moveRows (RowMoves.h)
//   select  the selection model selects exactly those rows
//   reload  beginResetModel / endResetModel, then selects exactly those rows
// Rows selected before an insert, remove or move stay selected where they go
// (QItemSelectionModel follows them); only select and reload set the selection.
// A ManagedListEdition is shown the way a table follows a managed list:
//   insert  beginInsertRows / endInsertRows for each run of inserted rows
//   remove  as above
//   move, sort  dataChanged for every row and column (rows are redrawn in place)
//   filter  beginResetModel / endResetModel
// then the rows of its new selection are selected, unless they already are.
// A record whose positions fall outside the rows shown is a programming error
// and stops the program. So does, in builds other than Release, a record after
// which the rows shown no longer match the list; a Release build reloads the
// rows instead and reports it on standard error. Used on the main thread.

#include "Corvane/foundation/collections/ManagedListEdition.h"
#include "Corvane/foundation/collections/SelectableArray.h"
#include "Corvane/foundation/collections/SelectableArrayEdition.h"
#include "Platform/foundation/IndexSet.h"
#include "Platform/foundation/Notification.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QItemSelectionModel>
#include <QtCore/QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace corvane {

class EditionItemModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct RowSource {
        // The number of elements of the list now.
        std::function<int()> count;
        // The data of the element at `row` (a position in the list now) for a column and role.
        std::function<QVariant(int row, int column, int role)> data;
        int columnCount = 1;
        // Optional: header data; item flags (default: enabled, selectable).
        std::function<QVariant(int section, Qt::Orientation orientation, int role)> headerData;
        std::function<Qt::ItemFlags(int row, int column)> flags;
    };

    // A source over a SelectableArray, which must outlive the model; `data` takes
    // (const T& element, int column, int role) and gives a QVariant.
    template <typename T, typename Data>
    static RowSource sourceOf(const SelectableArray<T>& array, Data data, int columnCount = 1)
    {
        RowSource source;
        source.count = [&array] { return array.count(); };
        source.data = [&array, data = std::move(data)](int row, int column, int role) -> QVariant {
            return data(array.elements()[static_cast<std::size_t>(row)], column, role);
        };
        source.columnCount = columnCount;
        return source;
    }

    // Shows the list as it is, with `selection` selected.
    explicit EditionItemModel(RowSource source, const platform::IndexSet& selection = {}, QObject* parent = nullptr);
    ~EditionItemModel() override;

    // The selection of the rows, which select and reload records set. Hand it to
    // the views that show this model (QAbstractItemView::setSelectionModel).
    QItemSelectionModel* selectionModel() const { return selection; }

    // Shows the change that `edition` describes.
    void applyEdition(const SelectableArrayEdition& edition);
    // Applies the record under "Edition" in the notification's user information;
    // false (and nothing done) when there is none.
    bool applyEdition(const platform::Notification& note);
    // Shows the change of a managed list that `edition` describes.
    void applyEdition(const ManagedListEdition& edition);

    // True while a record is being applied: a controller that passes the user's
    // selection changes on to the list ignores the ones made here.
    bool isApplyingEdition() const { return applying; }

    // The list position shown at `row`: the row itself between records.
    int sourceRow(int row) const { return rows.at(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void showInsert(int count, int at);
    void showReplace(int at);
    void showRemove(const platform::IndexSet& at);
    void showMove(const platform::IndexSet& from, int to);
    void showSelection(const platform::IndexSet& indexes);
    void showReload(const platform::IndexSet& indexes);
    void showRedraw();
    void showSelectionIfChanged(const platform::IndexSet& indexes);
    void checkRows(const platform::IndexSet& indexes, const char* operation) const;
    void checkCount(const std::string& after);
    bool isShown(const QModelIndex& index) const;
    int shownCount() const { return static_cast<int>(rows.size()); }

    RowSource source;
    // Shown row -> position in the list; -1 for a row on its way out.
    std::vector<int> rows;
    QItemSelectionModel* selection = nullptr;
    bool applying = false;
};

} // namespace corvane
