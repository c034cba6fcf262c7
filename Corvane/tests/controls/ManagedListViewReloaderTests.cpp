/*
 * Replays the edition records that a ManagedList posts into an EditionItemModel and checks that
 * the model's rows and selection end up equal to the list's. Shown ties the parts together: a
 * change to the list posts a did-reload notification, the observer builds a
 * ManagedListViewReloader from the edition it carries, and reload passes the change on to the
 * model and, when one is set, the view. The tests then count the model's signals or ask
 * mismatch(). Two tests also hand the reloader an edition built on the spot, with no notification
 * involved.
 */
#include "Corvane/controls/ManagedListViewReloader.h"
#include "Corvane/foundation/collections/ManagedList.h"
#include "Platform/foundation/NotificationCenter.h"
#include "testing/EventLoop.h"

#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using corvane::EditionItemModel;
using corvane::ManagedList;
using corvane::ManagedListEdition;
using corvane::ManagedListViewReloader;
using platform::IndexSet;
using List = ManagedList<std::string>;

namespace {

// A model over a managed list that follows each did-reload notification.
struct Shown {
    // The row source and the observer both capture this object's address, so a Shown must stay
    // where it was built, and the list must outlive it.
    explicit Shown(List& shownList) : list(shownList)
    {
        EditionItemModel::RowSource source;
        source.count = [this] { return static_cast<int>(list.items().size()); };
        source.data = [this](int row, int column, int role) -> QVariant {
            if (role != Qt::DisplayRole)
                return {};
            // The column is part of the text, so a row holding "a" reads "a:0" and "a:1", and a
            // mix-up of columns shows as a wrong string.
            return QString::fromStdString(list.items()[static_cast<std::size_t>(row)]) + QLatin1Char(':') + QString::number(column);
        };
        source.columnCount = 2;
        model = std::make_unique<EditionItemModel>(source, list.selection());
        // In Fatal mode the tester aborts the run as soon as the model breaks the item model
        // contract, even if the final rows would have matched.
        tester = std::make_unique<QAbstractItemModelTester>(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        token = platform::NotificationCenter::defaultCenter().addObserver(List::didReloadNotification(), &list,
            [this](const platform::Notification& note) {
                ManagedListViewReloader reloader(*List::edition(note));
                // The animation and the view are read when the notification arrives, so a test may
                // set them after construction and before its next change.
                reloader.tableViewAnimation = animation;
                reloader.reload(*model, view);
            });
    }
    // The observer's closure uses the model, so it has to go before the members are destroyed; the
    // destructor body runs ahead of them.
    ~Shown() { platform::NotificationCenter::defaultCenter().removeObserver(token); }

    // What the model shows against what the list holds; empty when they agree.
    std::string mismatch() const
    {
        // The count is compared first because the loop reads the list by the model's row numbers,
        // which would run past the end if the model had more rows.
        if (model->rowCount() != static_cast<int>(list.items().size()))
            return "row count";
        for (int row = 0; row < model->rowCount(); ++row) {
            const auto expected = QString::fromStdString(list.items()[static_cast<std::size_t>(row)]) + ":1";
            if (model->index(row, 1).data().toString() != expected)
                return "row " + std::to_string(row);
            if (model->selectionModel()->isRowSelected(row) != list.selection().contains(row))
                return "selection of row " + std::to_string(row);
        }
        return "";
    }

    List& list;
    QAbstractItemView* view = nullptr;
    unsigned animation = corvane::tableViewAnimationFade;
    std::unique_ptr<EditionItemModel> model;
    // Declared after the model it watches, so it is destroyed first.
    std::unique_ptr<QAbstractItemModelTester> tester;
    platform::NotificationCenter::ObserverToken token;
};

} // namespace

TEST(ManagedListViewReloader, EachActionReachesTheModelAsItsRowCalls)
{
    List list({"a", "b", "c", "d"});
    Shown shown(list);
    QSignalSpy inserted(shown.model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(shown.model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(shown.model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(shown.model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy selected(shown.model->selectionModel(), &QItemSelectionModel::selectionChanged);

    // The list becomes a x y b c d. Both new items are adjacent, so a single rowsInserted covers
    // them.
    list.insert({"x", "y"}, 1);
    EXPECT_EQ(inserted.count(), 1);
    // Rows 0 and 2 hold a and y, which do not touch, so they leave as two separate runs. What
    // remains is x b c d.
    list.remove(IndexSet{0, 2});
    EXPECT_EQ(removed.count(), 2) << "one run of rows at a time";
    list.setSelection(IndexSet{1});
    // The spy has been listening since before the insert and the removal, so a selection signal
    // from either of those would raise this count too.
    EXPECT_EQ(selected.count(), 1);
    // Row 1 is b: the move gives b x c d and the reversal d c x b. Each is expected to emit
    // dataChanged once, with no rows inserted or removed.
    list.move(IndexSet{1}, 0);
    list.reverseOrder();
    EXPECT_EQ(changed.count(), 2) << "moves and sorts redraw the rows in place";
    EXPECT_EQ(shown.mismatch(), "");
    // Hiding b leaves d c x, and the filter change arrives as one model reset.
    list.setFilter([](const std::string& item) { return item != "b"; });
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(shown.mismatch(), "");

    // Every inserted item hidden: an empty insert, then only the selection.
    list.selectAll();
    const int insertsBefore = inserted.count();
    list.insert({"b"}, 0);
    EXPECT_EQ(inserted.count(), insertsBefore);
    EXPECT_EQ(shown.mismatch(), "");
}

TEST(ManagedListViewReloader, ASelectionTheModelAlreadyShowsIsLeftAlone)
{
    // The row is selected straight in the model, behind the list's back, so the edition below asks
    // for a state that is already there. A needless select would still repaint and notify
    // listeners.
    List list({"a", "b"});
    Shown shown(list);
    shown.model->selectionModel()->select(shown.model->index(1, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QSignalSpy selected(shown.model->selectionModel(), &QItemSelectionModel::selectionChanged);
    ManagedListEdition edition(ManagedListEdition::Action::select);
    edition.newSelection = IndexSet{1};
    ManagedListViewReloader(edition).reload(*shown.model);
    EXPECT_EQ(selected.count(), 0);

    List empty;
    Shown shownEmpty(empty);
    // With no rows there is no valid first or last index to report as changed, so a move on an
    // empty model has to pass without upsetting the tester.
    ManagedListEdition move(ManagedListEdition::Action::move);
    ManagedListViewReloader(move).reload(*shownEmpty.model);
    EXPECT_EQ(shownEmpty.model->rowCount(), 0);
}

TEST(ManagedListViewReloader, FollowsRandomChangesUnderAFilter)
{
    for (unsigned seed = 1; seed <= 5; ++seed) {
        // Fixed seeds let a failing step be run again in the same build.
        std::mt19937 random(seed);
        // Gives 0 to bound - 1, and 0 for an empty bound, which would otherwise be a division by
        // zero.
        const auto below = [&](int bound) { return bound <= 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(bound)); };
        List list({"a", "b", "c", "a", "d", "b"});
        Shown shown(list);
        for (int step = 0; step < 150; ++step) {
            const int count = static_cast<int>(list.items().size());
            IndexSet some;
            // Each row is picked with a chance of one in three, so the set may be empty, scattered
            // or in runs.
            for (int index = 0; index < count; ++index) {
                if (below(3) == 0)
                    some.insert(index);
            }
            switch (below(7)) {
            // The bound is count + 1 so that the position just past the last row, an append, is
            // drawn as well.
            case 0: list.insert({std::string(1, static_cast<char>('a' + below(5)))}, below(count + 1)); break;
            case 1: list.remove(some); break;
            case 2: list.move(some, below(count + 1)); break;
            case 3: list.sort([](const std::string& x, const std::string& y) { return x < y; }); break;
            case 4: list.reverseOrder(); break;
            case 5: list.setSelection(some); break;
            default: {
                // Six letters are drawn but items use five, a to e. The spare f stands for taking
                // the filter away.
                const char hidden = static_cast<char>('a' + below(6));
                if (hidden == 'f')
                    list.setFilter(nullptr);
                else
                    list.setFilter([hidden](const std::string& item) { return item[0] != hidden; });
            }
            }
            // Checking after each step stops at the first change that goes wrong, before later
            // ones can cover it up.
            ASSERT_EQ(shown.mismatch(), "") << "seed " << seed << " step " << step;
        }
    }
}

TEST(ManagedListViewReloaderDeathTest, ARecordThatLeavesTheRowsOutOfStepStops)
{
#ifndef CORVANE_STRICT_EDITIONS
    GTEST_SKIP() << "a Release build shows the rows afresh instead of stopping";
#endif
    List list({"a", "b"});
    Shown shown(list);
    // With the observer gone, the append brings the list to three rows while the model still
    // reports two.
    platform::NotificationCenter::defaultCenter().removeObserver(shown.token);
    list.append({"c"}); // the model is not told
    // The statement runs in a child process, so the stop it expects does not end the test program.
    EXPECT_DEATH(ManagedListViewReloader(ManagedListEdition(ManagedListEdition::Action::select)).reload(*shown.model), "rows shown for");
}

TEST(ManagedListViewReloader, InsertedRowsFadeInUnlessTheAnimationIsNone)
{
    for (const unsigned animation : {corvane::tableViewAnimationFade, corvane::tableViewAnimationNone}) {
        SCOPED_TRACE(animation);
        List list({"a", "b", "c"});
        Shown shown(list);
        // Declared after shown, so the table is destroyed while its model still exists.
        QTableView table;
        table.setModel(shown.model.get());
        table.resize(300, 200);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        shown.view = &table;
        shown.animation = animation;

        list.insert({"x"}, 1);
        // The notification is handled inside insert(), so the cover can be looked up as soon as
        // the call returns.
        auto* cover = table.viewport()->findChild<QWidget*>("rowFadeCover");
        ASSERT_EQ(cover != nullptr, animation == corvane::tableViewAnimationFade);
        if (!cover)
            continue;
        const QModelIndex inserted = shown.model->index(1, 0);
        EXPECT_EQ(cover->geometry().top(), table.visualRect(inserted).top());
        EXPECT_EQ(cover->geometry().height(), table.visualRect(inserted).height());
        // The cover must also remove itself once the fade is over, which takes a running event
        // loop.
        EXPECT_TRUE(vellora_testing::processEventsUntil(
            [&] { return table.viewport()->findChild<QWidget*>("rowFadeCover") == nullptr; }));

        // A removal shows no fade.
        list.remove(IndexSet{0});
        EXPECT_EQ(table.viewport()->findChild<QWidget*>("rowFadeCover"), nullptr);
    }
}
