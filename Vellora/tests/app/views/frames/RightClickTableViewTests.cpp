/*
 * Checks what a right click does to a table's row selection. The fixture shows four rows with rows
 * 0 and 1 selected; the tests click at row centres or below the rows, then compare the selected
 * rows and the number of selectionChanged signals.
 */
#include "Vellora/app/views/frames/RightClickTableView.h"

#include <QtGui/QStandardItemModel>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using vellora::RightClickTableView;

namespace {

class RightClickTableViewTest : public ::testing::Test {
protected:
    RightClickTableViewTest()
        : model(4, 1)
    {
        table.setModel(&model);
        table.setSelectionBehavior(QAbstractItemView::SelectRows);
        table.setSelectionMode(QAbstractItemView::ExtendedSelection);
        table.resize(300, 300);
        table.show();
        // Selected before a test attaches its spy, so this change is not counted.
        table.selectionModel()->select(QItemSelection(model.index(0, 0), model.index(1, 0)), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QPoint centreOf(int row) { return table.visualRect(model.index(row, 0)).center(); }
    QList<int> selectedRows()
    {
        QList<int> rows;
        for (const auto& index : table.selectionModel()->selectedRows())
            rows.append(index.row());
        // Sorted because selectedRows promises no order.
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    QStandardItemModel model;
    RightClickTableView table;
};

TEST_F(RightClickTableViewTest, ARightClickOutsideTheSelectionSelectsThatRowAloneAndTellsOnce)
{
    QSignalSpy changes(table.selectionModel(), &QItemSelectionModel::selectionChanged);
    QTest::mouseClick(table.viewport(), Qt::RightButton, {}, centreOf(3));
    EXPECT_EQ(selectedRows(), QList<int>{3});
    // Clearing the old rows and selecting the new one must be a single change; doing it in two
    // steps would signal twice.
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(RightClickTableViewTest, ARightClickInsideTheSelectionOrBelowTheRowsKeepsIt)
{
    QSignalSpy changes(table.selectionModel(), &QItemSelectionModel::selectionChanged);
    QTest::mouseClick(table.viewport(), Qt::RightButton, {}, centreOf(1));
    // Four rows do not fill the 300 high table, so a point 4 above the viewport's bottom hits no
    // index.
    QTest::mouseClick(table.viewport(), Qt::RightButton, {}, QPoint(10, table.viewport()->height() - 4));
    EXPECT_EQ(selectedRows(), (QList<int>{0, 1}));
    EXPECT_EQ(changes.count(), 0);
}

} // namespace
