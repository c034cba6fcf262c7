/*
 * Runs the free helper functions for tables, lists and trees against real Qt views and small
 * models. The fixture offers a table of five lettered rows; the later tests build their own view
 * because they need columns, nesting or another view class. Helpers that read or change what is on
 * screen, such as clicked rows and scrolling, are called after the window is exposed, when the
 * layout is settled. Rows that do not exist are part of the expected input.
 */
#include "Corvane/controls/TableHelpers.h"
#include "testing/EventLoop.h"

#include <QtCore/QStringListModel>
#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using platform::IndexSet;

namespace {

class TableHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.setStringList({"a", "b", "c", "d", "e"});
        view.setModel(&model);
        view.resize(300, 200);
    }

    // Reads through the view's model, so a helper that swapped the model instead of changing it
    // would be noticed.
    QStringList shownRows() const
    {
        QStringList rows;
        for (int row = 0; row < view.model()->rowCount(); ++row)
            rows.append(view.model()->index(row, 0).data().toString());
        return rows;
    }

    // Declared before the view, so it outlives the view that shows it.
    QStringListModel model;
    QTableView view;
};

} // namespace

TEST_F(TableHelpersTest, MoveRowsPutsTheRowsInTheirOrderBeforeTheDestination)
{
    struct Case {
        IndexSet rows;
        int destination;
        QStringList expected;
    };
    // The destination is a gap counted before anything moves. For rows 0 and 1 going to 3 the gap
    // lies before d; once a and b are lifted out, they land between c and d. In the third case b
    // and d close in on the gap from both sides and keep their order.
    const Case cases[] = {
        {{0, 1}, 3, {"c", "a", "b", "d", "e"}},
        {{3, 4}, 1, {"a", "d", "e", "b", "c"}},
        {{1, 3}, 2, {"a", "b", "d", "c", "e"}},
        {{}, 2, {"a", "b", "c", "d", "e"}},
    };
    for (const Case& c : cases) {
        // The earlier case has reordered the strings, so each one starts from a fresh list.
        model.setStringList({"a", "b", "c", "d", "e"});
        corvane::moveRows(view, c.rows, c.destination);
        EXPECT_EQ(model.stringList(), c.expected) << "to " << c.destination;
        EXPECT_EQ(shownRows(), c.expected);
    }
}

TEST_F(TableHelpersTest, MovedRowsKeepTheirSelection)
{
    corvane::selectOnlyRows(view, IndexSet{0, 1});
    corvane::moveRows(view, IndexSet{0, 1}, 3);
    // Two rows from above the gap at 3 leave first, so the block starts at 3 - 2 = 1.
    EXPECT_EQ(corvane::selectedRows(view), (IndexSet{1, 2}));
}

TEST_F(TableHelpersTest, ClickedRowIndexesInItsThreeCases)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    corvane::selectOnlyRows(view, IndexSet{0, 2, 3});
    const auto at = [&](int row) { return view.visualRect(model.index(row, 0)).center(); };
    // A click on an unselected row stands for that row alone, even while others are selected.
    EXPECT_EQ(corvane::clickedRowIndexes(view, at(1)), IndexSet{1});
    // Row 2 is part of the selection, so the whole selection is meant.
    EXPECT_EQ(corvane::clickedRowIndexes(view, at(2)), (IndexSet{0, 2, 3}));
    // Two pixels above the viewport's lower edge lies below the fifth row, where no row is hit.
    EXPECT_EQ(corvane::clickedRowIndexes(view, QPoint(5, view.viewport()->height() - 2)), IndexSet());
}

TEST_F(TableHelpersTest, SelectionHelpersReplaceOrExtendTheSelection)
{
    corvane::selectOnlyRow(view, 4);
    corvane::selectAlsoRows(view, IndexSet{0, 1});
    // Row 4 was selected beforehand and stays, since this helper adds to the selection.
    EXPECT_EQ(corvane::selectedRows(view), (IndexSet{0, 1, 4}));
    corvane::selectOnlyRows(view, IndexSet{2});
    EXPECT_EQ(corvane::selectedRows(view), IndexSet{2});
    corvane::selectAlsoRow(view, -1);
    // A negative row given to the replacing helper leaves nothing selected.
    corvane::selectOnlyRow(view, -3);
    EXPECT_EQ(corvane::selectedRows(view), IndexSet());
}

TEST_F(TableHelpersTest, ANegativeOrMissingRowDoesNothing)
{
    auto* label = new QLabel("cell");
    view.setIndexWidget(model.index(0, 0), label);
    EXPECT_EQ(corvane::cell(view, 0), label);
    EXPECT_EQ(corvane::firstCellView(view), label);
    EXPECT_EQ(corvane::cell(view, -1), nullptr);
    // Row 5 is one past the last of the five rows.
    EXPECT_EQ(corvane::cell(view, 5), nullptr);
    // Row 4 exists but has no widget, so the answer is null here too.
    EXPECT_EQ(corvane::lastCellView(view), nullptr);
    // An index widget's parent is the viewport, not the table, so the search has to climb more
    // than one level.
    EXPECT_EQ(corvane::enclosingTableView(*label), &view);
    EXPECT_EQ(corvane::enclosingOutlineView(*label), nullptr);

    const int before = view.verticalScrollBar()->value();
    corvane::centreRow(view, -1, false);
    corvane::scrollTopRow(view, -2, true);
    EXPECT_EQ(view.verticalScrollBar()->value(), before);
}

TEST_F(TableHelpersTest, ScrollingPutsARowAtTheTopAndBackToTheStart)
{
    QStringList many;
    // A hundred rows are far more than the view can show, so there is a range to scroll in.
    for (int i = 0; i < 100; ++i)
        many.append(QString::number(i));
    model.setStringList(many);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    corvane::scrollTopRow(view, 40, false);
    EXPECT_EQ(view.rowAt(0), 40);
    corvane::scrollToInsetTop(view);
    EXPECT_EQ(view.rowAt(0), 0);
    corvane::centreRow(view, 50, false);
    // The middle pixel may fall on a neighbouring row when the viewport's height is not an exact
    // fit, hence the tolerance of one.
    EXPECT_NEAR(view.rowAt(view.viewport()->height() / 2), 50, 1);
}

TEST(TableHelpers, ColumnHelpersOnTablesWithoutAndWithColumns)
{
    QTableWidget table;
    // With no columns the last column would have index -1, and both reload helpers must cope with
    // that.
    corvane::reloadLastColumnData(table);
    corvane::reloadFirstAndLastColumnData(table);
    corvane::setNumberOfColumns(table, 3);
    EXPECT_EQ(table.columnCount(), 3);
    // Going down to zero columns is a valid request.
    corvane::setNumberOfColumns(table, 0);
    EXPECT_EQ(table.columnCount(), 0);
    corvane::setNumberOfColumns(table, 2);
    table.setRowCount(2);
    table.resize(240, 100);
    corvane::expandFirstColumnWidth(table);
    // The first column takes the whole viewport, whatever the second one occupies.
    EXPECT_EQ(table.columnWidth(0), table.viewport()->width());
}

TEST(TableHelpers, ItemsInARectAreFoundInModelOrder)
{
    QStringListModel model({"a", "b", "c", "d"});
    QListView list;
    list.setModel(&model);
    list.resize(200, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const QRect second = list.visualRect(model.index(1, 0));
    const QRect third = list.visualRect(model.index(2, 0));
    // The united rectangle spans both items, and the result is expected by row number.
    const auto found = corvane::indexPathsForItems(list, second.united(third));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].row(), 1);
    EXPECT_EQ(found[1].row(), 2);
    // This strip lies below the four rows, so it touches no item.
    EXPECT_TRUE(corvane::indexPathsForItems(list, QRect(0, 190, 10, 5)).empty());
}

TEST(TableHelpers, OutlineItemsExpandAllAtOnceLaterOrOneByOne)
{
    QStandardItemModel model;
    auto* album = new QStandardItem("Album");
    auto* day = new QStandardItem("Day");
    day->appendRow(new QStandardItem("Frame"));
    album->appendRow(day);
    model.appendRow(album);
    QTreeView view;
    view.setModel(&model);

    corvane::asyncExpandAllItems(view);
    // The expansion is queued, so nothing has changed by the time the call returns.
    EXPECT_FALSE(view.isExpanded(album->index()));
    // Waiting for the inner item means that the work has gone past the first level.
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return view.isExpanded(day->index()); }));
    EXPECT_TRUE(view.isExpanded(album->index()));

    corvane::toggleExpand(view, album->index());
    EXPECT_FALSE(view.isExpanded(album->index()));
    // Collapsing a parent hides its child but keeps the child's own expanded state.
    EXPECT_TRUE(view.isExpanded(day->index()));
    corvane::setExpanded(view, album->index(), true);
    EXPECT_TRUE(view.isExpanded(album->index()));
    // Clears that remembered state, so the next check depends on the expanding alone.
    view.collapseAll();
    corvane::expandAllItems(view);
    EXPECT_TRUE(view.isExpanded(day->index()));
}

TEST(TableHelpers, RowsTakeTheHeightOfTheirContentAtOnce)
{
    QStandardItemModel model(2, 1);
    model.setItem(0, 0, new QStandardItem("one line"));
    model.setItem(1, 0, new QStandardItem("one line"));
    QTableView table;
    table.setModel(&model);
    table.setWordWrap(true);
    // Settles both rows at their one-line height, which gives the figure to compare with.
    table.resizeRowsToContents();
    const int single = table.rowHeight(1);
    model.item(1, 0)->setText("first line\nsecond line\nthird line");
    corvane::resizeRowHeights(table);
    EXPECT_GT(table.rowHeight(1), single);
    // The other row's content is unchanged, so its height must be as well.
    EXPECT_EQ(table.rowHeight(0), single);
}

TEST(TableHelpers, ACollectionViewsLayoutIsAFlowOrAGrid)
{
    struct Case {
        const char* name;
        QListView::ViewMode mode;
        bool wrapping;
        QSize grid;
        bool flow;
        bool onGrid;
    };
    // An unset QSize means no grid. Icon mode that wraps is a flow until a grid size is given, and
    // then it is a grid; a plain list is neither.
    const std::vector<Case> cases{
        {"icons that wrap", QListView::IconMode, true, QSize(), true, false},
        {"icons on a grid", QListView::IconMode, true, QSize(120, 90), false, true},
        {"a plain list", QListView::ListMode, false, QSize(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QListView view;
        view.setViewMode(c.mode);
        view.setWrapping(c.wrapping);
        view.setGridSize(c.grid);
        EXPECT_EQ(corvane::collectionViewFlowLayout(view) == &view, c.flow);
        EXPECT_EQ(corvane::collectionViewGridLayout(view) == &view, c.onGrid);
        // Together with the flow check above, this shows that the answer is either the view itself
        // or null.
        EXPECT_EQ(corvane::collectionViewFlowLayout(view) == nullptr, !c.flow);
    }
}

TEST(TableHelpers, RegisteredItemsAreMadeByTheirIdentifier)
{
    int made = 0;
    const corvane::CollectionItemBundle bundle{
        {"FrameItem", [&](QWidget* parent) { ++made; return new QLabel("frame", parent); }},
        {"SectionHeader", [](QWidget* parent) { return new QLabel("header", parent); }},
    };
    QListView view;
    // "Missing" has no maker in the bundle; naming it must not disturb the registration of the
    // other.
    corvane::registerCells(view, bundle, {"FrameItem", "Missing"});
    corvane::registerHeaders(view, bundle, {"SectionHeader"});
    auto& registry = corvane::CollectionItemRegistry::of(view);
    // Asking again for the same view gives the same registry, so separate register calls add to
    // one place.
    EXPECT_EQ(&registry, &corvane::CollectionItemRegistry::of(view));
    using Kind = corvane::CollectionItemRegistry::Kind;

    // Made without a parent, so the test has to own the widget.
    std::unique_ptr<QWidget> item(registry.make(Kind::item, "FrameItem"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(item.get())->text(), "frame");
    EXPECT_EQ(made, 1);
    std::unique_ptr<QWidget> header(registry.make(Kind::header, "SectionHeader"));
    EXPECT_EQ(qobject_cast<QLabel*>(header.get())->text(), "header");
    // Each kind has its own identifiers; what was never registered gives nothing.
    EXPECT_EQ(registry.make(Kind::item, "SectionHeader"), nullptr);
    // The name is registered as a header, and that does not make it available as a footer.
    EXPECT_EQ(registry.make(Kind::footer, "SectionHeader"), nullptr);
    EXPECT_EQ(registry.make(Kind::item, "Missing"), nullptr);
}
