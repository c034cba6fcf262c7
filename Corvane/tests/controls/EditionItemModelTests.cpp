/*
 * Checks that an item model stays equal to a selectable array when it hears of changes only
 * through records. The array's edition handler passes on each change, applyEdition turns its
 * record into row and selection changes, and mismatch then compares the two sides. Qt's model
 * tester watches the model's signals meanwhile and reports by warnings, which a WarningCollector
 * gathers for the test to check. Fixed lists cover the single kinds of record, notifications, and
 * false or out-of-range records, while a long random run mixes the operations.
 */
#include "Corvane/controls/EditionItemModel.h"
#include "Corvane/foundation/collections/KeyedOrder.h"
#include "Corvane/foundation/collections/SelectableArray.h"
#include "Platform/foundation/NotificationCenter.h"

#include <QtCore/QByteArray>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QListView>
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using corvane::EditionItemModel;
using corvane::SelectableArray;
using corvane::SelectableArrayEdition;
using platform::IndexSet;
using Array = SelectableArray<std::string>;

namespace {

// Collects the warnings (QAbstractItemModelTester's among them) of one test.
class WarningCollector {
public:
    // Empties the shared list, so that messages from an earlier test don't count in this one, and
    // then replaces the handler of the whole process, keeping the old one for the destructor.
    // Create the collector before the model tester, or warnings from the tester's construction are
    // missed.
    WarningCollector()
    {
        messages().clear();
        previous = qInstallMessageHandler(&WarningCollector::handle);
    }
    ~WarningCollector() { qInstallMessageHandler(previous); }
    // Static because a Qt message handler is a plain function with no object to write to. Two
    // collectors alive at once would share this list.
    static std::vector<std::string>& messages()
    {
        static std::vector<std::string> collected;
        return collected;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtDebugMsg || type == QtInfoMsg)
            return;
        // The offscreen platform plugin's notes say nothing about the model.
        if (context.category != nullptr && QByteArray(context.category).startsWith("qt.qpa"))
            return;
        messages().push_back(message.toStdString());
    }
    QtMessageHandler previous = nullptr;
};

// Gives the text shown for an element, such as "x:1" for element x in column 1. mismatch builds
// the same text by hand, so the two formats have to change together. Roles other than display get
// an invalid QVariant.
QVariant cell(const std::string& element, int column, int role)
{
    if (role != Qt::DisplayRole)
        return {};
    return QString::fromStdString(element) + QLatin1Char(':') + QString::number(column);
}

// How the model differs from the array, or "" when rows and selection match.
std::string mismatch(const EditionItemModel& model, const Array& array)
{
    std::ostringstream out;
    // With different counts the rows no longer correspond, so only the counts are reported and the
    // comparison ends here.
    if (model.rowCount() != array.count()) {
        out << model.rowCount() << " rows for " << array.count() << " elements";
        return out.str();
    }
    for (int row = 0; row < array.count(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            const auto shown = model.data(model.index(row, column)).toString().toStdString();
            const auto expected = array.elements()[static_cast<std::size_t>(row)] + ":" + std::to_string(column);
            if (shown != expected)
                out << "row " << row << " column " << column << " shows " << shown << " for " << expected << "; ";
        }
    }
    // selectedRows lists the rows whose columns are all selected. A row selected only in part is
    // therefore absent here and shows up as a difference from the array's selection.
    IndexSet selected;
    for (const auto& index : model.selectionModel()->selectedRows(0))
        selected.insert(index.row());
    // Every column of a selected row is selected.
    if (model.columnCount() > 1) {
        IndexSet lastColumn;
        for (const auto& index : model.selectionModel()->selectedRows(model.columnCount() - 1))
            lastColumn.insert(index.row());
        if (lastColumn != selected)
            out << "a row is selected in part; ";
    }
    if (selected != array.selection())
        out << "selection " << SelectableArrayEdition::select(selected).description() << " for "
            << SelectableArrayEdition::select(array.selection()).description();
    return out.str();
}

// Ties an array to a model that follows it through records, and logs each record's description.
// The handler captures this, so a Harness has to stay where it was built; moving it would leave
// the handler pointing at the old object. The model is declared after the array and so is
// destroyed before the array it reads from.
struct Harness {
    Array array;
    std::unique_ptr<EditionItemModel> model;
    std::vector<std::string> records;

    explicit Harness(std::vector<Array::Entry> entries, int columns = 2)
    {
        // The array is filled before the handler is attached, so the first fill leaves no record.
        // The model gets the same starting point from the filled array and its selection.
        array.setEntries(std::move(entries));
        model = std::make_unique<EditionItemModel>(EditionItemModel::sourceOf(array, &cell, columns), array.selection());
        array.setEditionHandler([this](const Array::Change& change) {
            const auto edition = change();
            records.push_back(edition.description());
            model->applyEdition(edition);
        });
    }
};

// Makes one entry per character: entriesOf("abc", {0}) gives the elements a, b and c, with a
// selected.
std::vector<Array::Entry> entriesOf(const std::string& text, const IndexSet& selected = {})
{
    std::vector<Array::Entry> entries;
    for (std::size_t i = 0; i < text.size(); ++i)
        entries.push_back({selected.contains(static_cast<int>(i)), std::string(1, text[i])});
    return entries;
}

} // namespace

TEST(EditionItemModel, ShowsTheListAndFollowsEachKindOfRecord)
{
    WarningCollector warnings;
    Harness h(entriesOf("abcde", {1, 3}));
    QAbstractItemModelTester tester(h.model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    h.array.select({1, 3}); // no change: no record
    h.array.select({0, 4});
    EXPECT_EQ(mismatch(*h.model, h.array), "");
    h.array.insert({"x", "y"}, 2);
    EXPECT_EQ(mismatch(*h.model, h.array), "");
    h.array.replace("z", 0);
    EXPECT_EQ(mismatch(*h.model, h.array), "");
    // Two rows were inserted into five, so three of seven go and four are left. The move that
    // follows then takes the first and the last row to a place between them, one downwards and the
    // other upwards.
    h.array.remove({1, 2, 4});
    EXPECT_EQ(mismatch(*h.model, h.array), "");
    h.array.move({0, 3}, 2);
    EXPECT_EQ(mismatch(*h.model, h.array), "");
    int changesWhileApplying = 0;
    // Connected only now, so the counter covers the reversal alone. The flag lets a listener tell
    // selection changes made by a record from others, which is why it has to be false again
    // afterwards.
    QObject::connect(h.model->selectionModel(), &QItemSelectionModel::selectionChanged,
        [&] { changesWhileApplying += h.model->isApplyingEdition() ? 1 : 0; });
    h.array.reverseElementsOrder();
    EXPECT_EQ(mismatch(*h.model, h.array), "");
    EXPECT_GT(changesWhileApplying, 0) << "a reload selects while the record is applied";
    EXPECT_FALSE(h.model->isApplyingEdition());
    // One record each for the second select, insert, replace, remove, move and reverse.
    EXPECT_EQ(h.records.size(), 6u);
    EXPECT_EQ(warnings.messages(), std::vector<std::string>{});
}

TEST(EditionItemModel, MovesRowsOneAtATimeInTheOrderOfMoveRows)
{
    WarningCollector warnings;
    Harness h(entriesOf("abcde", {1, 3}));
    QAbstractItemModelTester tester(h.model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy moved(h.model.get(), &QAbstractItemModel::rowsMoved);
    // Destination 5 is the end of the five rows, counted before anything moves. b goes first,
    // giving a c d e b; this brings d from row 3 to row 2, so the second move starts at 2 and
    // gives a c e b d. The selection follows the two elements to rows 3 and 4.
    h.array.moveSelectedElements(5);
    EXPECT_EQ(h.records, std::vector<std::string>{"move(from: {1, 3}, to: 5)"});
    // moveRows gives 1 -> 4 and then 2 -> 4; Qt names the row a moved row goes before.
    ASSERT_EQ(moved.count(), 2);
    // In rowsMoved, argument 1 is the first moved row and argument 4 the destination row.
    EXPECT_EQ(moved[0][1].toInt(), 1);
    EXPECT_EQ(moved[0][4].toInt(), 5);
    EXPECT_EQ(moved[1][1].toInt(), 2);
    EXPECT_EQ(moved[1][4].toInt(), 5);
    EXPECT_EQ(mismatch(*h.model, h.array), "");
    EXPECT_EQ(h.array.selection(), (IndexSet{3, 4}));
    EXPECT_EQ(warnings.messages(), std::vector<std::string>{});
}

TEST(EditionItemModel, ReadsRecordsFromNotifications)
{
    Array array;
    array.setEntries(entriesOf("abc"));
    EditionItemModel model(EditionItemModel::sourceOf(array, &cell));
    platform::NotificationCenter center;
    // The observer is tied to the array as sender, and the handler below posts with that same
    // pointer. The record travels as the notification's user info, from which the model has to
    // read it back.
    center.addObserver(std::string("ListDidChange"), &array, [&](const platform::Notification& note) { model.applyEdition(note); });
    array.setEditionHandler([&](const Array::Change& change) { center.post("ListDidChange", &array, change().userInfo()); });
    array.remove({0});
    array.select({1});
    EXPECT_EQ(mismatch(model, array), "");
    // Empty user info holds no record. That is reported by returning false, unlike a record
    // outside the rows, which ends the program.
    EXPECT_FALSE(model.applyEdition(platform::Notification{"ListDidChange", &array, {}}));
}

TEST(EditionItemModel, TheCheckSeesAWrongRecord)
{
    // The mismatch check itself is not blind: a record that lies shows (here
    // in the selection, which Qt moves down with the falsely inserted row).
    WarningCollector warnings;
    Array array;
    array.setEntries(entriesOf("abc", {0}));
    EditionItemModel model(EditionItemModel::sourceOf(array, &cell), array.selection());
    EXPECT_EQ(mismatch(model, array), "");
    // The true record is dropped and one with the wrong position is passed on, row 0 instead of
    // row 3. The row count is 4 on both sides, so a check of the count alone would not notice. The
    // selected row 0 becomes row 1 in the model, while the array's selected element is still at 0.
    array.setEditionHandler([&](const Array::Change& change) {
        change();
        model.applyEdition(SelectableArrayEdition::insert(1, 0)); // the element went to the end
    });
    array.append({"d"});
    EXPECT_NE(mismatch(model, array), "");
}

TEST(EditionItemModel, SurvivesRandomEditionsUnderTheModelTester)
{
    WarningCollector warnings;
    for (const unsigned seed : {1u, 2u, 3u, 20261217u}) {
        std::mt19937 random(seed);
        // Gives a number from 0 to n - 1, and 0 when n is 0 or less, which avoids a division by
        // zero on an empty list. The plain remainder is used because the results of mt19937 are
        // fixed by the standard, while those of the standard distributions may differ between
        // libraries; a seed thus repeats the same steps everywhere.
        const auto below = [&](int n) { return n <= 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(n)); };
        int serial = 0;
        // The serial number makes each element unique, so a stale or swapped row can't look right
        // by chance. The sort further down reads the number after the e, so this format has to
        // stay.
        const auto fresh = [&] { return "e" + std::to_string(serial++); };
        // A random set of positions below `limit`, dense or sparse.
        const auto randomSet = [&](int limit) {
            IndexSet set;
            // A density of 1 to 4 takes each position with a chance of 1 in 2 down to 1 in 5. The
            // set may come out empty, which is a case worth testing too.
            const int density = 1 + below(4);
            for (int i = 0; i < limit; ++i) {
                if (below(density + 1) == 0)
                    set.insert(i);
            }
            return set;
        };

        std::vector<Array::Entry> initial;
        for (int i = 0; i < 6; ++i)
            initial.push_back({i % 2 == 0, fresh()});
        // The seed also picks the number of columns: seeds 1, 2 and 3 give 2, 3 and 1.
        Harness h(std::move(initial), 1 + static_cast<int>(seed % 3));
        QAbstractItemModelTester tester(h.model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
        // Views on the same model and selection, as the windows have them.
        QTableView table;
        table.setModel(h.model.get());
        // setModel gives a view a new selection model of its own, so the shared one has to be set
        // after it.
        table.setSelectionModel(h.model->selectionModel());
        QListView grid;
        grid.setViewMode(QListView::IconMode);
        grid.setModel(h.model.get());
        grid.setSelectionModel(h.model->selectionModel());

        for (int step = 0; step < 400; ++step) {
            const int count = h.array.count();
            std::string operation;
            // Insert, remove and move have two of the eleven numbers each and so come up twice as
            // often as the other operations.
            switch (below(11)) {
            case 0:
            case 1: {
                // Above 30 elements the insert is empty, so the list can't grow past 33. Empty
                // inserts are still sent to the array.
                std::vector<std::string> added(static_cast<std::size_t>(count > 30 ? 0 : below(4)));
                for (auto& element : added)
                    element = fresh();
                const int at = below(count + 1);
                // The text is made before the call, because the size of added can't be relied on
                // once it has been moved from.
                operation = "insert " + std::to_string(added.size()) + " at " + std::to_string(at);
                h.array.insert(std::move(added), at);
                break;
            }
            case 2:
                // An empty list has no position to replace, so the step does nothing.
                if (count > 0) {
                    operation = "replace";
                    h.array.replace(fresh(), below(count));
                }
                break;
            case 3:
            case 4: {
                const auto set = randomSet(count);
                operation = "remove " + SelectableArrayEdition::remove(set).description();
                h.array.remove(set);
                break;
            }
            case 5:
            case 6: {
                const auto set = randomSet(count);
                // The destination may equal count, which means behind the last row.
                const int to = below(count + 1);
                operation = SelectableArrayEdition::move(set, to).description();
                h.array.move(set, to);
                break;
            }
            case 7: {
                // The limit of count + 3 lets the set name up to three positions past the end,
                // which must not make model and array disagree.
                const auto set = randomSet(count + 3);
                operation = "select " + SelectableArrayEdition::select(set).description();
                h.array.select(set);
                break;
            }
            case 8:
                operation = "navigate";
                if (below(2) == 0)
                    h.array.selectNext(1 + below(3));
                else
                    h.array.selectPrevious(1 + below(3));
                break;
            case 9: {
                operation = "sort or reverse";
                // Sorting is ascending, so the negated numbers put e12 (-12) before e5 (-5).
                if (below(2) == 0)
                    // Newest first: keyed by the serial number, negated.
                    h.array.arrange(corvane::stableOrderByKey(h.array.elements(), [] { return [](const std::string& element) { return -std::stol(element.substr(1)); }; }));
                else
                    h.array.reverseElementsOrder();
                break;
            }
            case 10: {
                operation = "set entries";
                std::vector<Array::Entry> entries;
                // below(12) is called once, for the start value, and gives 0 to 11 entries; 0
                // empties the list.
                for (int i = below(12); i > 0; --i)
                    entries.push_back({below(3) == 0, fresh()});
                h.array.setEntries(std::move(entries));
                break;
            }
            }
            // Checked after each step and ending the test at the first difference, since later
            // steps would only repeat it. Seed and step are enough to find the operation again.
            ASSERT_EQ(mismatch(*h.model, h.array), "") << "seed " << seed << " step " << step << " after " << operation;
            ASSERT_EQ(warnings.messages(), std::vector<std::string>{}) << "seed " << seed << " step " << step << " after " << operation;
        }
        // Steps such as removing an empty set may leave no record. The bound guards against a run
        // in which so little changes that the checks above prove nothing.
        EXPECT_GT(h.records.size(), 200u) << "most steps made a change";
    }
}

TEST(EditionItemModelDeathTest, ARecordOutsideTheRowsStopsTheProgram)
{
    Array array;
    array.setEntries(entriesOf("abc"));
    EditionItemModel model(EditionItemModel::sourceOf(array, &cell));
    // Rows run from 0 to 2, so 3 is the first row that can't be removed. An insert may also go to
    // 3, the end, so there 4 is the first wrong position. Each death check runs in a child
    // process, which leaves this model unchanged for the second one.
    EXPECT_DEATH(model.applyEdition(SelectableArrayEdition::remove({3})), "outside");
    EXPECT_DEATH(model.applyEdition(SelectableArrayEdition::insert(1, 4)), "outside");
}
