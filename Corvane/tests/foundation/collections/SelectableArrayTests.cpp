/*
 * Checks an array whose entries pair an element with a selected flag, so the selection travels
 * with the elements through moves, sorts and removals. An edit is handed to an edition handler as
 * a callable change; invoking it performs the edit and returns an edition that describes it. Most
 * tests use a wrapper whose handler invokes the change once and stores the description, which
 * shows both the result and whether the handler was called at all. Others install handlers that
 * skip or repeat the change. Sorting takes two steps: an order of positions is computed from keys,
 * then the array is arranged by it.
 */
#include "Corvane/foundation/collections/KeyedOrder.h"
#include "Corvane/foundation/collections/SelectableArray.h"
#include "Platform/foundation/NotificationCenter.h"

#include "Corvane/tests/foundation/Letters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include <cctype>
#include <string>
#include <vector>

using corvane::SelectableArray;
using corvane::SelectableArrayEdition;
using platform::IndexSet;

namespace {

// An array whose handler invokes each change and records its edition.
struct RecordedArray {
    SelectableArray<std::string> array;
    std::vector<std::string> records;
    int handlerCalls = 0;

    // The entries are set before the handler is installed, so the setup leaves no record and the
    // counter starts at zero. The handler keeps the address of this object, so it must not be
    // copied or moved while the array is in use.
    explicit RecordedArray(const std::string& text, IndexSet selected = {})
    {
        std::vector<SelectableArray<std::string>::Entry> entries;
        int position = 0;
        for (const auto& letter : letters(text))
            entries.push_back({selected.contains(position++), letter});
        array.setEntries(std::move(entries));
        array.setEditionHandler([this](const SelectableArray<std::string>::Change& change) {
            ++handlerCalls;
            // Calling the change is what alters the array; the description comes from the edition
            // it returns.
            records.push_back(change().description());
        });
    }
};

// Makes key functions that key each letter by itself.
auto byLetter()
{
    // Two levels are needed because the sort asks for a function that makes key functions, not for
    // a key function itself.
    return [] { return [](const std::string& letter) { return letter; }; };
}

} // namespace

TEST(SelectableArray, ANewArrayIsEmptyAndItsDefaultHandlerAppliesChanges)
{
    SelectableArray<int> array;
    EXPECT_TRUE(array.entries().empty());
    EXPECT_TRUE(array.elements().empty());
    EXPECT_TRUE(array.selection().isEmpty());
    array.append({1, 2});
    EXPECT_EQ(array.elements(), (std::vector<int>{1, 2}));
}

TEST(SelectableArray, MoveSelectedElements)
{
    RecordedArray a("abcde", {1, 3});
    // Position 5 is the gap after the last element, so b and d end up at 3 and 4 in their old
    // order.
    a.array.moveSelectedElements(5);
    EXPECT_EQ(a.array.elements(), letters("acebd"));
    EXPECT_EQ(a.array.selection(), (IndexSet{3, 4}));
    EXPECT_EQ(a.records, (std::vector<std::string>{"move(from: {1, 3}, to: 5)"}));
    EXPECT_EQ(a.handlerCalls, 1);
}

TEST(SelectableArray, MoveExamplesOfTheArrayHelpers)
{
    RecordedArray a("abcde", {0});
    // Gap 4 lies before e. Taking out a and c, both in front of it, lowers it to 2, so they land
    // at 2 and 3.
    a.array.move({0, 2}, 4);
    EXPECT_EQ(a.array.elements(), letters("bdace"));
    EXPECT_EQ(a.array.selection(), IndexSet{2}) << "the flag travels with a";
    a.array.move({4}, 0);
    EXPECT_EQ(a.array.elements(), letters("ebdac"));
    EXPECT_EQ(a.records, (std::vector<std::string>{"move(from: {0, 2}, to: 4)", "move(from: {4}, to: 0)"}));
}

TEST(SelectableArray, Remove)
{
    RecordedArray a("abcd", {2, 3});
    // c and d are selected. Removing a and c leaves b and d, with only d selected, now at 1.
    a.array.remove({0, 2});
    EXPECT_EQ(a.array.elements(), letters("bd"));
    EXPECT_EQ(a.array.selection(), IndexSet{1});
    a.array.removeSelectedElements();
    EXPECT_EQ(a.array.elements(), letters("b"));
    a.array.removeAllElements();
    EXPECT_TRUE(a.array.elements().empty());
    // Removing the selection or all elements is reported like a plain removal, with the positions
    // held at that moment.
    EXPECT_EQ(a.records, (std::vector<std::string>{"remove(at: {0, 2})", "remove(at: {1})", "remove(at: {0})"}));
}

TEST(SelectableArray, InsertedElementsAreUnselected)
{
    RecordedArray a("abc", {1});
    a.array.insert(letters("xy"), 1);
    EXPECT_EQ(a.array.elements(), letters("axybc"));
    // b was selected at 1 and is pushed to 3 by the two new elements; the selection survives an
    // insertion here.
    EXPECT_EQ(a.array.selection(), IndexSet{3});
    a.array.prepend(letters("p"));
    a.array.append(letters("z"));
    EXPECT_EQ(a.array.elements(), letters("paxybcz"));
    // Prepending and appending are reported as insertions. The array held six elements before z,
    // hence position 6.
    EXPECT_EQ(a.records, (std::vector<std::string>{"insert(count: 2, at: 1)", "insert(count: 1, at: 0)", "insert(count: 1, at: 6)"}));
}

TEST(SelectableArray, ReplaceKeepsTheFlag)
{
    RecordedArray a("abc", {1});
    a.array.replace("B", 1);
    EXPECT_EQ(a.array.elements(), (Letters{"a", "B", "c"}));
    EXPECT_EQ(a.array.selection(), IndexSet{1});
    EXPECT_EQ(a.records, (std::vector<std::string>{"replace(at: 1)"}));
}

TEST(SelectableArray, Selection)
{
    RecordedArray a("abcde");
    a.array.select({1, 9});
    // Position 9 does not exist and is dropped before the edition is built, so the record names
    // only 1.
    EXPECT_EQ(a.array.selection(), IndexSet{1});
    a.array.selectAll();
    a.array.deselectAll();
    a.array.selectLast();
    a.array.selectFirst();
    EXPECT_EQ(a.records, (std::vector<std::string>{"select(selection: {1})", "select(selection: {0, 1, 2, 3, 4})",
                             "select(selection: {})", "select(selection: {4})", "select(selection: {0})"}));
}

TEST(SelectableArray, SortAndReverseReportReloadWithTheNewPositions)
{
    RecordedArray a("dbca", {0, 3});
    a.array.arrange(corvane::stableOrderByKey(a.array.elements(), byLetter()));
    EXPECT_EQ(a.array.elements(), letters("abcd"));
    // d and a were selected at 0 and 3. Sorting swaps their places, so the set of positions is the
    // same although the elements behind it changed.
    EXPECT_EQ(a.array.selection(), (IndexSet{0, 3}));
    a.array.select({0});
    a.array.reverseElementsOrder();
    EXPECT_EQ(a.array.elements(), letters("dcba"));
    EXPECT_EQ(a.array.selection(), IndexSet{3});
    EXPECT_EQ(a.records, (std::vector<std::string>{"reload(selection: {0, 3})", "select(selection: {0})", "reload(selection: {3})"}));
}

TEST(SelectableArray, ArrangeMovesEachEntryWithItsFlag)
{
    RecordedArray a("dbca", {0, 2});
    // Each number is the old position of the entry that goes there: a from 3, b from 1, d from 0,
    // c from 2. The selected d and c therefore end at 2 and 3.
    a.array.arrange({3, 1, 0, 2});
    EXPECT_EQ(a.array.elements(), letters("abdc"));
    EXPECT_EQ(a.array.selection(), (IndexSet{2, 3}));
    EXPECT_EQ(a.records, std::vector<std::string>{"reload(selection: {2, 3})"});
}

TEST(SelectableArray, AKeyedSortMakesEachKeyOnceAndKeepsEqualKeysInOrder)
{
    // Keyed by the letter's case-folded form: "B" and "b" tie and keep their order.
    RecordedArray a("cBab", {1, 3});
    // Atomic, so the count stays exact even if key functions run on several threads.
    std::atomic<int> keysMade = 0;
    const auto caseFolded = [&] {
        return [&](const std::string& letter) {
            ++keysMade;
            // The cast to unsigned char matters because tolower has undefined behavior for
            // negative values other than EOF, and char may be signed.
            return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(letter[0]))));
        };
    };
    a.array.arrange(corvane::stableOrderByKey(a.array.elements(), caseFolded));
    EXPECT_EQ(keysMade.load(), 4);
    EXPECT_EQ(a.array.elements(), letters("aBbc"));
    EXPECT_EQ(a.array.selection(), (IndexSet{1, 2}));
    EXPECT_EQ(a.records, std::vector<std::string>{"reload(selection: {1, 2})"});

    // Past one run of keys, each run takes a key function of its own, and the
    // order is that of one sort: by key, ties in their order.
    std::string many;
    // Since 7919 leaves 15 when divided by 26, each step jumps 15 letters and the input starts out
    // unsorted, with many equal keys. The largest product, 9999 * 7919, is about 79 million and
    // fits in an int.
    for (int i = 0; i < 10000; ++i)
        many += static_cast<char>((i % 2 ? 'A' : 'a') + (i * 7919) % 26);
    RecordedArray large(many);
    std::vector<std::string> expected = large.array.elements();
    std::stable_sort(expected.begin(), expected.end(), [](const std::string& x, const std::string& y) {
        return std::tolower(static_cast<unsigned char>(x[0])) < std::tolower(static_cast<unsigned char>(y[0]));
    });
    std::atomic<int> keyFunctionsMade = 0;
    // The counter still holds the four keys of the small sort and has to start again from zero.
    keysMade = 0;
    large.array.arrange(corvane::stableOrderByKey(large.array.elements(), [&] {
        ++keyFunctionsMade;
        return caseFolded();
    }));
    // One key per element, however many key functions share the work.
    EXPECT_EQ(keysMade.load(), 10000);
    EXPECT_GT(keyFunctionsMade.load(), 1);
    EXPECT_EQ(large.array.elements(), expected);
}

TEST(SelectableArray, ChangesThatChangeNothingDoNotCallTheHandler)
{
    RecordedArray a("abc", {1});
    a.array.insert({}, 1);
    a.array.remove({});
    a.array.move({}, 2);
    a.array.select({1});
    // b is selected, so this moves it to the front, and the next line removes it. These are the
    // two records expected below.
    a.array.moveSelectedElements(0);
    a.array.removeSelectedElements();
    EXPECT_EQ(a.records.size(), 2u) << "only the two calls with a non-empty selection went through";

    RecordedArray empty("");
    empty.array.arrange(corvane::stableOrderByKey(empty.array.elements(), byLetter()));
    empty.array.reverseElementsOrder();
    empty.array.selectFirst();
    empty.array.selectLast();
    empty.array.removeAllElements();
    empty.array.deselectAll();
    empty.array.selectPrevious();
    empty.array.selectNext();
    EXPECT_EQ(empty.handlerCalls, 0);

    // Entries that already stand in the order asked for.
    RecordedArray sorted("abc", {1});
    // The identity order leaves each entry in place, so it counts as no change.
    sorted.array.arrange({0, 1, 2});
    sorted.array.arrange(corvane::stableOrderByKey(sorted.array.elements(), byLetter()));
    EXPECT_EQ(sorted.handlerCalls, 0);

    // setEntries and replace always call it.
    empty.array.setEntries({});
    RecordedArray same("ab");
    same.array.replace("a", 0);
    // Replacing no entries with no entries is still reported, as a reload with an empty selection.
    EXPECT_EQ(empty.records, (std::vector<std::string>{"reload(selection: {})"}));
    EXPECT_EQ(same.records, (std::vector<std::string>{"replace(at: 0)"}));
}

TEST(SelectableArray, NavigationNeverWraps)
{
    RecordedArray last("abc", {2});
    last.array.selectNext();
    EXPECT_EQ(last.handlerCalls, 0) << "the last element again: no change, no call";

    RecordedArray seven("abcdefg", {2, 5});
    // Steps back start from the first selected position, here 2. Two steps reach 0; three would
    // reach -1, so the query says no while selectPrevious stops at 0.
    EXPECT_TRUE(seven.array.canSelectPrevious(2));
    EXPECT_FALSE(seven.array.canSelectPrevious(3));
    seven.array.selectPrevious(3);
    EXPECT_EQ(seven.array.selection(), IndexSet{0});

    RecordedArray seven2("abcdefg", {2, 5});
    // Steps forward start from the last selected position: 5 + 1 is 6, the last of seven.
    seven2.array.selectNext(1);
    EXPECT_EQ(seven2.array.selection(), IndexSet{6});
    RecordedArray six("abcdef", {2, 5});
    EXPECT_FALSE(six.array.canSelectNext(1));
    six.array.selectNext(1);
    EXPECT_EQ(six.array.selection(), IndexSet{5});
    // The step has nowhere to go, but the selection shrinks from two elements to one. That is a
    // change, so the handler is called.
    EXPECT_EQ(six.records, (std::vector<std::string>{"select(selection: {5})"}));
}

TEST(SelectableArray, Queries)
{
    RecordedArray empty("");
    // With no elements the selection counts as full, which is why selecting all is not offered.
    EXPECT_TRUE(empty.array.isSelectionFull());
    EXPECT_FALSE(empty.array.canSelectAll());
    EXPECT_FALSE(empty.array.canRemoveAllElements());
    EXPECT_FALSE(empty.array.canDeselectAll());
    EXPECT_EQ(empty.array.firstSelectedElement(), std::nullopt);

    RecordedArray a("abcd", {1, 3});
    EXPECT_FALSE(a.array.isSelectionEmpty());
    EXPECT_FALSE(a.array.isSelectionSingle());
    EXPECT_FALSE(a.array.isSelectionFull());
    EXPECT_EQ(a.array.firstSelectedElement(), "b");
    EXPECT_EQ(a.array.lastSelectedElement(), "d");
    // A single selected element exists only when exactly one is selected; with two the result is
    // empty rather than the first.
    EXPECT_EQ(a.array.singleSelectedElement(), std::nullopt);
    EXPECT_EQ(a.array.selectedElements(), letters("bd"));
    EXPECT_TRUE(a.array.canMoveSelectedElements());
    EXPECT_TRUE(a.array.canSelectAll());
    a.array.select({2});
    EXPECT_EQ(a.array.singleSelectedElement(), "c");
}

TEST(SelectableArray, TheHandlerDecidesWhetherTheChangeRuns)
{
    SelectableArray<int> array;
    array.append({1, 2, 3});
    array.select({0});
    const auto before = array;
    // This handler never invokes the change, so the three edits below have no effect.
    array.setEditionHandler([](const SelectableArray<int>::Change&) {});
    array.remove({0});
    array.insert({9}, 0);
    array.select({1, 2});
    // The two arrays have been given different handlers by now, so equality does not depend on the
    // handler.
    EXPECT_EQ(array, before);
    EXPECT_EQ(array.entries(), before.entries());

    // Invoking a change twice performs it twice.
    array.setEditionHandler([](const SelectableArray<int>::Change& change) {
        change();
        change();
    });
    array.insert({7}, 0);
    // The second run inserts at 0 again and pushes the first 7 to position 1.
    EXPECT_EQ(array.elements(), (std::vector<int>{7, 7, 1, 2, 3}));
}

TEST(SelectableArray, Equality)
{
    SelectableArray<int> a;
    SelectableArray<int> b;
    a.append({1, 2});
    b.append({1, 2});
    EXPECT_EQ(a, b);
    // The elements still match; the selected flag alone makes the arrays differ.
    b.select({1});
    EXPECT_NE(a, b);
}

TEST(SelectableArrayDeathTest, PositionsOutsideTheEntriesStopTheProgram)
{
    SelectableArray<int> array;
    array.append({1, 2});
    // With two entries, insert positions and move destinations are gaps from 0 to 2, while replace
    // and remove need an existing position, 0 or 1. Each call below goes one past its limit.
    EXPECT_DEATH(array.insert({3}, 3), "insert position");
    EXPECT_DEATH(array.replace(3, 2), "replace position");
    EXPECT_DEATH(array.remove({2}), "remove position");
    EXPECT_DEATH(array.move({0}, 3), "move destination");
    // An arrangement must name each old position exactly once, otherwise entries would be lost or
    // doubled.
    EXPECT_DEATH(array.arrange({0, 2}), "arrange position 2 out of range");
    EXPECT_DEATH(array.arrange({1, 1}), "arrange position 1 given twice");
    EXPECT_DEATH(SelectableArrayEdition::insert(-1, 0), "negative insert count");
}

TEST(SelectableArrayEdition, TravelsInANotification)
{
    platform::NotificationCenter center;
    std::optional<SelectableArrayEdition> received;
    center.addObserver(std::string("Changed"), nullptr, [&](const platform::Notification& note) {
        received = SelectableArrayEdition::edition(note);
    });
    center.post("Changed", nullptr, SelectableArrayEdition::move({1, 3}, 5).userInfo());
    ASSERT_TRUE(received);
    // The pointer is asserted first because the lines below dereference it.
    ASSERT_NE(received->as<SelectableArrayEdition::Move>(), nullptr);
    EXPECT_EQ(received->as<SelectableArrayEdition::Move>()->from, (IndexSet{1, 3}));
    EXPECT_EQ(received->as<SelectableArrayEdition::Move>()->to, 5);
    EXPECT_EQ(SelectableArrayEdition::editionKey(), "Edition");
    EXPECT_EQ(SelectableArrayEdition::replace(2).userInfo().size(), 1u);

    EXPECT_FALSE(SelectableArrayEdition::edition(platform::Notification{"Changed", nullptr, {}}));
    // The lookup needs both the right key and a value of the edition type: a string under the key
    // is refused, and so is an edition under another key.
    EXPECT_FALSE(SelectableArrayEdition::edition(platform::Notification{"Changed", nullptr, {{"Edition", std::string("move")}}}));
    EXPECT_FALSE(SelectableArrayEdition::edition(platform::Notification{"Changed", nullptr, {{"Other", SelectableArrayEdition::replace(1)}}}));
}
