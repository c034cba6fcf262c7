/*
 * Checks a list that keeps its items, a selection and an optional filter, and announces its
 * changes through the default notification center. A recorder observes one list and stores, for
 * each post, the edition and the items as they stood at delivery, so a test can compare the state
 * before and after a change. Indexes passed to the list and read from it count shown items.
 * Clearing the filter is how the tests look at hidden items and at where an edit placed things
 * among them.
 */
#include "Corvane/foundation/collections/ManagedList.h"

#include "Platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using corvane::ManagedList;
using corvane::ManagedListEdition;
using platform::IndexRange;
using platform::IndexSet;
using Action = ManagedListEdition::Action;

namespace {

// Everything a list posts: each notification's name, edition and the items
// the list held when it was delivered.
template <typename Item>
class PostRecorder {
public:
    // The items are copied during delivery, so a post made before a change keeps the old contents
    // even after the list has moved on.
    struct Post {
        std::string name;
        ManagedListEdition edition;
        std::vector<Item> items;
    };

    // Passing no name receives each notification this list sends, whatever it is called. The
    // callback keeps the recorder's address and a reference to the list, so the recorder must stay
    // where it was built and the list must outlive the observation.
    explicit PostRecorder(const ManagedList<Item>& list)
    {
        auto& center = platform::NotificationCenter::defaultCenter();
        token = center.addObserver(std::nullopt, &list, [this, &list](const platform::Notification& note) {
            const auto edition = ManagedList<Item>::edition(note);
            ASSERT_TRUE(edition.has_value());
            posts.push_back({note.name, *edition, list.items()});
        });
    }
    // The callback writes through this, so it has to be unregistered before the recorder's storage
    // goes away.
    ~PostRecorder() { platform::NotificationCenter::defaultCenter().removeObserver(token); }

    std::vector<Post> posts;

private:
    platform::NotificationCenter::ObserverToken token;
};

// Removes the filter from the list itself, not from a copy. A test that needs the filter
// afterwards has to set it again, and shown items must be checked before this call.
template <typename Item>
std::vector<Item> unfiltered(ManagedList<Item>& list)
{
    list.setFilter(nullptr);
    return list.items();
}

const auto notTwo = [](int value) { return value != 2; };

} // namespace

TEST(ManagedList, EachChangeIsAnnouncedBeforeAndAfterWithOneEdition)
{
    ManagedList<std::string> list({"A", "B", "C", "D"});
    PostRecorder recorder(list);
    list.setSelection(IndexSet{0});
    // The destination is a gap counted before anything is taken out. Gap 3 lies before D; once A
    // leaves index 0 the gap shifts down by one, so A ends at index 2.
    list.move(IndexSet{0}, 3);

    ASSERT_EQ(recorder.posts.size(), 4u);
    // Posts 0 and 1 belong to setSelection, which leaves the pair of the move at 2 and 3.
    const auto& will = recorder.posts[2];
    const auto& did = recorder.posts[3];
    EXPECT_EQ(will.name, "ManagedListWillReloadNotification");
    EXPECT_EQ(did.name, "ManagedListDidReloadNotification");
    EXPECT_EQ(will.items, (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(did.items, (std::vector<std::string>{"B", "C", "A", "D"}));
    EXPECT_EQ(did.edition.action, Action::move);
    EXPECT_EQ(did.edition.movedFromIndexes, IndexSet{0});
    EXPECT_EQ(did.edition.movedToIndexes, IndexSet{2});
    EXPECT_EQ(did.edition.oldSelection, IndexSet{0});
    EXPECT_EQ(did.edition.newSelection, IndexSet{2});
    // Index sets that have no part in a move are absent, which differs from being present but
    // empty.
    EXPECT_FALSE(did.edition.insertedIndexes.has_value());
    EXPECT_FALSE(did.edition.removedIndexes.has_value());
    // The destination is already worked out when the first notification goes out, so observers can
    // prepare for it.
    EXPECT_EQ(will.edition.movedToIndexes, did.edition.movedToIndexes);
    EXPECT_EQ(list.selection(), IndexSet{2});
}

TEST(ManagedList, EditionsOfEachOperation)
{
    ManagedList<int> list({10, 20, 30, 40, 50, 60});
    PostRecorder recorder(list);

    list.setSelection(IndexSet{0, 2, 3, 5});
    list.remove(IndexSet{1, 3});
    EXPECT_EQ(list.items(), (std::vector<int>{10, 30, 50, 60}));
    auto edition = recorder.posts.back().edition;
    EXPECT_EQ(edition.action, Action::remove);
    EXPECT_EQ(edition.removedIndexes, (IndexSet{1, 3}));
    // The selection held 10, 30, 40 and 60. Removing indexes 1 and 3 takes out 20 and 40, and the
    // three selected items that are left now stand at 0, 1 and 3.
    EXPECT_EQ(edition.newSelection, (IndexSet{0, 1, 3}));

    list.insert({1, 2}, 1);
    EXPECT_EQ(list.items(), (std::vector<int>{10, 1, 2, 30, 50, 60}));
    edition = recorder.posts.back().edition;
    EXPECT_EQ(edition.action, Action::insert);
    // Two items inserted at 1 occupy indexes 1 and 2, so the 3 is an exclusive end.
    EXPECT_EQ(edition.insertedIndexes, IndexSet(IndexRange{1, 3}));
    EXPECT_EQ(edition.newSelection, IndexSet());
    EXPECT_TRUE(list.selection().isEmpty()) << "any insertion clears the selection";

    list.setSelection(IndexSet{0, 1});
    list.sort([](int a, int b) { return a > b; });
    EXPECT_EQ(list.items(), (std::vector<int>{60, 50, 30, 10, 2, 1}));
    EXPECT_EQ(recorder.posts.back().edition.action, Action::sort);
    // Items 10 and 1 were selected at indexes 0 and 1; in descending order they stand at 3 and 5.
    EXPECT_EQ(list.selection(), (IndexSet{3, 5}));

    list.setSelection(IndexSet{0});
    list.reverseOrder();
    edition = recorder.posts.back().edition;
    EXPECT_EQ(edition.action, Action::sort) << "a reversal is reported as a sort";
    EXPECT_FALSE(edition.mayChangeCount());
    EXPECT_EQ(list.selection(), IndexSet{5});

    // The list is 1, 2, 10, 30, 50, 60 with 60 selected at index 5. Hiding the first two moves 60
    // to index 3, and the selection follows it.
    list.setFilter([](int value) { return value >= 10; });
    edition = recorder.posts.back().edition;
    EXPECT_EQ(edition.action, Action::filter);
    EXPECT_TRUE(edition.mayChangeCount());
    EXPECT_EQ(list.items(), (std::vector<int>{10, 30, 50, 60}));
    EXPECT_EQ(list.selection(), IndexSet{3}) << "the selected item stays selected where it is shown";
}

TEST(ManagedList, OperationsThatChangeNothingPostNothing)
{
    ManagedList<int> list({1, 2, 3});
    PostRecorder recorder(list);
    list.insert({}, 0);
    list.remove(IndexSet());
    list.move(IndexSet(), 1);
    list.setFilter(nullptr);
    // Index 7 is outside the three items, so the selection is clipped to empty, which it already
    // was.
    list.setSelection(IndexSet{7});
    EXPECT_TRUE(recorder.posts.empty());

    list.setSelection(IndexSet{1});
    list.setSelection(IndexSet{1, 9});
    EXPECT_EQ(recorder.posts.size(), 2u) << "the clipped selection equals the current one";

    ManagedList<int> empty;
    PostRecorder emptyRecorder(empty);
    // The comparison throws to prove that sorting an empty list never calls it.
    empty.sort([](int, int) -> bool { throw std::logic_error("never called"); });
    empty.reverseOrder();
    EXPECT_TRUE(emptyRecorder.posts.empty());
    EXPECT_TRUE(empty.isSelectionFull());
    EXPECT_FALSE(empty.canSelectAll());
}

TEST(ManagedList, NavigationSelectsOneItemAndStopsAtTheEnds)
{
    ManagedList<int> list({1, 2, 3, 4});
    list.selectFirst();
    EXPECT_EQ(list.selection(), IndexSet{0});
    EXPECT_FALSE(list.canSelectPrevious());
    list.selectPrevious();
    EXPECT_EQ(list.selection(), IndexSet{0});
    // Stepping forward starts from the last selected index. That is 3, the end of the list, so
    // there is no next item, yet selectNext still reduces the selection to that one.
    list.setSelection(IndexSet{1, 3});
    EXPECT_FALSE(list.canSelectNext());
    list.selectNext();
    EXPECT_EQ(list.selection(), IndexSet{3}) << "several selected: only the last one stays";
    EXPECT_EQ(list.singleSelectedItem(), 4);
    list.selectPrevious(2);
    EXPECT_EQ(list.selection(), IndexSet{1});
    // Steps at the ends of the integer range clamp instead of overflowing.
    EXPECT_FALSE(list.canSelectNext(std::numeric_limits<int>::max()));
    EXPECT_FALSE(list.canSelectPrevious(std::numeric_limits<int>::min()));
    list.selectNext(std::numeric_limits<int>::max());
    EXPECT_EQ(list.selection(), IndexSet{3});
    list.selectPrevious(std::numeric_limits<int>::max());
    EXPECT_EQ(list.selection(), IndexSet{0});
    // A negative step back runs forward. The minimum int has no positive counterpart in int, so
    // plain negation would overflow; the expected result is the last index.
    list.selectPrevious(std::numeric_limits<int>::min());
    EXPECT_EQ(list.selection(), IndexSet{3});
    list.selectAll();
    EXPECT_TRUE(list.isSelectionFull());
    EXPECT_EQ(list.selectedItems(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(list.firstSelectedItem(), 1);
    EXPECT_EQ(list.lastSelectedItem(), 4);
    EXPECT_FALSE(list.singleSelectedItem().has_value());
    list.deselectAll();
    EXPECT_TRUE(list.isSelectionEmpty());
    EXPECT_FALSE(list.firstSelectedItem().has_value());
}

TEST(ManagedList, TheFilterHidesItemsWithoutLosingThemOrTheirSelection)
{
    // The selected items are the first 2 and the 3. With both 2s hidden, the 3 is shown at index 1
    // and is the one still selected.
    ManagedList<int> list({1, 2, 3, 2, 4});
    list.setSelection(IndexSet{1, 2});
    list.setFilter(notTwo);
    EXPECT_EQ(list.items(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(list.selection(), IndexSet{1}) << "the hidden selected item loses its selection";

    PostRecorder recorder(list);
    list.insert({2, 2}, 1);
    ASSERT_EQ(recorder.posts.size(), 2u) << "items the filter rejects still post both notifications";
    // An empty set, not an absent one: the insertion took place, but none of its items are shown.
    EXPECT_EQ(recorder.posts.back().edition.insertedIndexes, IndexSet());
    EXPECT_TRUE(list.selection().isEmpty());
    EXPECT_EQ(list.items(), (std::vector<int>{1, 3, 4}));

    list.setSelection(IndexSet{1});
    // Shown index 1 was the 3, so the new pair went directly before it, behind the hidden 2 that
    // was already there. The 3 is now at index 4 of the whole list, and its selection moved with
    // it.
    EXPECT_EQ(unfiltered(list), (std::vector<int>{1, 2, 2, 2, 3, 2, 4}));
    EXPECT_EQ(list.selection(), IndexSet{4});
}

TEST(ManagedList, DuplicatesUnderAFilterAreEditedByPositionNeverByEquality)
{
    struct Case {
        const char* name;
        std::function<void(ManagedList<int>&)> edit;
        std::vector<int> shown;
        std::vector<int> all;
    };
    // Each case starts from 1, 2, 1, 1 with the 2 hidden, so shown indexes 0, 1 and 2 stand for
    // whole positions 0, 2 and 3. Removing shown index 2 must drop position 3 and leave 1, 2, 1; a
    // search by value would find the first 1 and leave 2, 1, 1.
    const std::vector<Case> cases = {
        {"remove the last of three equal items", [](auto& list) { list.remove(IndexSet{2}); }, {1, 1}, {1, 2, 1}},
        {"move a later equal item first", [](auto& list) { list.move(IndexSet{1}, 0); }, {1, 1, 1}, {1, 1, 2, 1}},
        {"move to the end", [](auto& list) { list.move(IndexSet{0}, 3); }, {1, 1, 1}, {2, 1, 1, 1}},
        {"reverse", [](auto& list) { list.reverseOrder(); }, {1, 1, 1}, {1, 1, 2, 1}},
        {"append lands after hidden trailing items", [](auto& list) { list.append({5}); }, {1, 1, 1, 5}, {1, 2, 1, 1, 5}},
        {"insert before a shown item", [](auto& list) { list.insert({5}, 1); }, {1, 5, 1, 1}, {1, 2, 5, 1, 1}},
    };
    for (const auto& entry : cases) {
        ManagedList<int> list({1, 2, 1, 1});
        list.setFilter(notTwo);
        entry.edit(list);
        // The shown items are read first because the next check clears the filter.
        EXPECT_EQ(list.items(), entry.shown) << entry.name;
        EXPECT_EQ(unfiltered(list), entry.all) << entry.name;
    }
}

TEST(ManagedList, AMoveUnderAFilterThatShowsEverythingMatchesTheUnfilteredMove)
{
    ManagedList<std::string> list({"A", "B", "C", "D"});
    list.setFilter([](const std::string&) { return true; });
    list.move(IndexSet{0}, 3);
    EXPECT_EQ(unfiltered(list), (std::vector<std::string>{"B", "C", "A", "D"}));
}

TEST(ManagedList, ASortThatThrowsChangesNothingAndPostsNothing)
{
    ManagedList<int> list({3, 2, 1, 4});
    list.setFilter(notTwo);
    list.setSelection(IndexSet{0});
    PostRecorder recorder(list);
    // The shown items sort fine; only the hidden 2 makes the ordering fail.
    EXPECT_THROW(list.sort([](int a, int b) {
        if (a == 2 || b == 2)
            throw std::invalid_argument("cannot order 2");
        return a < b;
    }),
        std::invalid_argument);
    // The ordering fails before the first notification, so observers never hear of a change that
    // does not happen.
    EXPECT_TRUE(recorder.posts.empty());
    EXPECT_EQ(list.items(), (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(list.selection(), IndexSet{0});
    EXPECT_EQ(unfiltered(list), (std::vector<int>{3, 2, 1, 4}));

    // The unfiltered check above cleared the filter, so it is set again before the second sort.
    list.setFilter(notTwo);
    list.sort([](int a, int b) { return a < b; });
    EXPECT_EQ(list.items(), (std::vector<int>{1, 3, 4}));
    // Sorting orders the hidden items too: the 2 lands between 1 and 3 although it was not shown.
    EXPECT_EQ(unfiltered(list), (std::vector<int>{1, 2, 3, 4}));
}

TEST(ManagedList, TheEditionIsFoundOnlyByAListOfTheSameItemType)
{
    ManagedList<int> numbers({1});
    std::optional<platform::Notification> posted;
    auto& center = platform::NotificationCenter::defaultCenter();
    // Observing only the name posted after the change leaves a single notification to keep for the
    // checks below.
    const auto token = center.addObserver(ManagedList<int>::didReloadNotification(), &numbers,
        [&](const platform::Notification& note) { posted = note; });
    numbers.selectAll();
    center.removeObserver(token);
    ASSERT_TRUE(posted.has_value());
    EXPECT_EQ(posted->sender, &numbers);
    EXPECT_TRUE(ManagedList<int>::edition(*posted).has_value());
    EXPECT_FALSE(ManagedList<std::string>::edition(*posted).has_value());
    EXPECT_FALSE(ManagedList<int>::edition(platform::Notification{"other", nullptr, {}}).has_value());
    EXPECT_EQ(ManagedList<int>::editionKey(), "Edition");
}
