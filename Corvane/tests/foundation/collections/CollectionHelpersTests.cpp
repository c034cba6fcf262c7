/*
 * Turns dictionaries and sequences into other dictionaries, sets and index sets through a block
 * given by the caller. Two rules recur in the tests: when several entries end up under one key the
 * one visited last wins, and a block that throws ends the visit at that element. The dictionaries
 * with colliding keys are std::map, whose sorted order makes the last entry predictable. Where a
 * test names std::set or std::map as a template argument, it picks the container of the result.
 */
#include "Corvane/foundation/collections/DictionaryHelpers.h"
#include "Corvane/foundation/collections/SequenceHelpers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

using platform::IndexSet;
using Dict = std::map<std::string, int>;
using StringSets = std::map<std::string, std::set<std::string>>;

TEST(DictionaryHelpers, MapKeysLetsTheLaterEntryWin)
{
    const Dict dictionary = {{"a", 1}, {"b", 2}, {"c", 3}};
    EXPECT_EQ(corvane::mapKeys(dictionary, [](const std::string& key) { return key + "!"; }),
        (Dict{{"a!", 1}, {"b!", 2}, {"c!", 3}}));
    // All keys collide: the entry visited last (c, in a std::map) wins.
    EXPECT_EQ(corvane::mapKeys(dictionary, [](const std::string&) { return 0; }), (std::map<int, int>{{0, 3}}));
    // A nullopt from the block drops the whole entry, so the value 2 disappears along with "b".
    EXPECT_EQ(corvane::compactMapKeys(dictionary, [](const std::string& key) -> std::optional<std::string> {
        return key == "b" ? std::nullopt : std::optional<std::string>(key + key);
    }),
        (Dict{{"aa", 1}, {"cc", 3}}));
}

TEST(DictionaryHelpers, SetsOfKeysAndValues)
{
    const Dict dictionary = {{"a", 1}, {"b", 2}, {"c", 1}};
    // The value 1 occurs under both a and c, so three entries give two results.
    EXPECT_EQ(corvane::mapValuesToSet<std::set>(dictionary, [](int value) { return value * 10; }), (std::set<int>{10, 20}));
    EXPECT_EQ(corvane::mapKeysToSet<std::set>(dictionary, [](const std::string& key) { return key.size(); }), (std::set<std::size_t>{1}));
    // Without a template argument the helper chooses the set type itself, so the test compares
    // only the size.
    EXPECT_EQ(corvane::mapValuesToSet(dictionary, [](int value) { return value; }).size(), 2u);
}

TEST(DictionaryHelpers, MapEntries)
{
    const Dict dictionary = {{"a", 1}, {"b", 2}};
    EXPECT_EQ(corvane::mapEntries(dictionary, [](const std::string& key, int value) { return std::pair(value, key); }),
        (std::map<int, std::string>{{1, "a"}, {2, "b"}}));
    // Both entries land on "x". The entry for b is visited after a, so its 2 stays.
    EXPECT_EQ(corvane::mapEntries(dictionary, [](const std::string&, int value) { return std::pair(std::string("x"), value); }),
        (Dict{{"x", 2}}));
    EXPECT_EQ(corvane::compactMapEntries(dictionary, [](const std::string& key, int value) -> std::optional<std::pair<std::string, int>> {
        if (value == 1)
            return std::nullopt;
        return std::pair(key, value * 2);
    }),
        (Dict{{"b", 4}}));
}

TEST(DictionaryHelpers, CombineInversePop)
{
    const Dict ab = {{"a", 1}, {"b", 2}};
    // The key "b" is in both dictionaries, and the value from the second argument replaces the
    // first one's.
    EXPECT_EQ(corvane::combinedWith(ab, Dict{{"b", 3}, {"c", 4}}), (Dict{{"a", 1}, {"b", 3}, {"c", 4}}));
    EXPECT_EQ(corvane::inversed(ab), (std::map<int, std::string>{{1, "a"}, {2, "b"}}));
    // Both keys have the value 1 and compete for the same new key; "b" comes later in the map and
    // wins.
    EXPECT_EQ(corvane::inversed(Dict{{"a", 1}, {"b", 1}}), (std::map<int, std::string>{{1, "b"}}));
    EXPECT_EQ(corvane::pop(ab, "b"), (Dict{{"a", 1}}));
    EXPECT_EQ(ab.size(), 2u) << "pop leaves the receiver unchanged";
    // Popping a key that is not there gives back an equal dictionary and no error.
    EXPECT_EQ(corvane::pop(ab, "z"), ab);
}

TEST(DictionaryHelpers, SetValuedDictionaries)
{
    StringSets sets;
    // The value comes first and the key second. Both are strings here, so the compiler would not
    // notice them swapped. A key not yet present gets a new set.
    corvane::insertValue(sets, "s", "k");
    EXPECT_EQ(sets, (StringSets{{"k", {"s"}}}));
    corvane::insertValue(sets, "t", "k");
    corvane::removeValue(sets, "s", "k");
    EXPECT_EQ(sets, (StringSets{{"k", {"t"}}}));
    corvane::removeValue(sets, "t", "k");
    EXPECT_TRUE(sets.empty()) << "a set left empty takes its key with it";
    // Removing from an absent key must not create an entry for it, as a plain operator[] lookup
    // would.
    corvane::removeValue(sets, "t", "missing");
    EXPECT_TRUE(sets.empty());
}

TEST(DictionaryHelpers, EmptyDictionariesGiveEmptyResults)
{
    // An unordered map is enough here, because without entries the order of the visit cannot
    // matter.
    const std::unordered_map<std::string, int> empty;
    EXPECT_TRUE(corvane::mapKeys(empty, [](const std::string& key) { return key; }).empty());
    EXPECT_TRUE(corvane::inversed(empty).empty());
    EXPECT_TRUE(corvane::mapValuesToSet(empty, [](int value) { return value; }).empty());
    EXPECT_TRUE(corvane::mapEntries(empty, [](const std::string& key, int value) { return std::pair(value, key); }).empty());
}

TEST(DictionaryHelpers, AThrowingBlockPassesItsErrorOn)
{
    const Dict dictionary = {{"a", 1}, {"b", 2}, {"c", 3}};
    std::vector<std::string> visited;
    EXPECT_THROW(corvane::mapKeys(dictionary, [&](const std::string& key) {
        visited.push_back(key);
        if (key == "b")
            throw std::runtime_error("b");
        return key;
    }),
        std::runtime_error);
    // The block threw at "b", so "c" was not visited, and the caller gets the block's own
    // exception instead of a partial dictionary.
    EXPECT_EQ(visited, (std::vector<std::string>{"a", "b"}));
}

TEST(SequenceHelpers, IndexSets)
{
    const std::vector<std::string> letters = {"x", "y", "x"};
    // Collects the positions of the matches, not the matching elements: "x" stands at 0 and 2.
    EXPECT_EQ(corvane::indexes(letters, [](const std::string& s) { return s == "x"; }), (IndexSet{0, 2}));
    // Here the block's results are themselves the indexes, so the repeated 3 is held once and the
    // order of the input is lost.
    EXPECT_EQ(corvane::mapIndexSet(std::vector<int>{3, 1, 3}, [](int v) { return v; }), (IndexSet{1, 3}));
    EXPECT_EQ(corvane::compactMapIndexSet(std::vector<int>{3, -1, 5}, [](int v) -> std::optional<int> {
        return v < 0 ? std::nullopt : std::optional<int>(v);
    }),
        (IndexSet{3, 5}));
    EXPECT_TRUE(corvane::indexes(std::vector<int>{}, [](int) { return true; }).isEmpty());
}

TEST(SequenceHelpers, SetsAndDictionaries)
{
    const std::vector<int> values = {1, 2, 3, 2};
    // The values 1, 2, 3 and 2 give the remainders 1, 0, 1 and 0, which collapse to two members.
    EXPECT_EQ(corvane::mapToSet<std::set>(values, [](int v) { return v % 2; }), (std::set<int>{0, 1}));
    EXPECT_EQ(corvane::compactMapToSet<std::set>(values, [](int v) -> std::optional<int> {
        return v == 2 ? std::nullopt : std::optional<int>(v);
    }),
        (std::set<int>{1, 3}));
    const std::vector<std::pair<std::string, int>> pairs = {{"x", 1}, {"x", 2}};
    // A sequence may repeat a key where a dictionary cannot; the later pair replaces the earlier
    // one.
    EXPECT_EQ(corvane::mapEntries<std::map>(pairs, [](const auto& entry) { return entry; }), (Dict{{"x", 2}}));
    // The entry for 1 is dropped, and the two 2s both produce the pair 2 and 4, so two entries
    // remain.
    EXPECT_EQ((corvane::compactMapEntries<std::map>(values, [](int v) -> std::optional<std::pair<int, int>> {
        return v == 1 ? std::nullopt : std::optional<std::pair<int, int>>({v, v * v});
    })),
        (std::map<int, int>{{2, 4}, {3, 9}}));
}

TEST(SequenceHelpers, CompactFirstStopsAtTheFirstResult)
{
    std::vector<int> seen;
    // The block filters and converts in one step: its first result that is not empty is the
    // answer, here at the second element.
    const auto first = corvane::compactFirst(std::vector<int>{1, 2, 3}, [&](int v) -> std::optional<int> {
        seen.push_back(v);
        return v >= 2 ? std::optional<int>(v) : std::nullopt;
    });
    EXPECT_EQ(first, 2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2})) << "the block is never called for 3";
    // With no elements there is no result to return, even though this block would accept any
    // value.
    EXPECT_EQ(corvane::compactFirst(std::vector<int>{}, [](int v) { return std::optional<int>(v); }), std::nullopt);
}

TEST(SequenceHelpers, AThrowingBlockStopsTheVisit)
{
    std::vector<int> seen;
    EXPECT_THROW(corvane::mapToSet(std::vector<int>{1, 2, 3}, [&](int v) {
        // Records the element before the possible throw, so the list includes the one that failed.
        seen.push_back(v);
        if (v == 2)
            throw std::runtime_error("second");
        return v;
    }),
        std::runtime_error);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(SequenceHelpers, NonEmptyOrNil)
{
    EXPECT_EQ(corvane::nonEmptyOrNil(std::vector<int>{}), std::nullopt);
    EXPECT_EQ(corvane::nonEmptyOrNil(std::vector<int>{7}), (std::vector<int>{7}));
    const std::string text = "a";
    // Strings work like other containers. The text is a const variable here, so the result holds
    // its own copy.
    EXPECT_EQ(corvane::nonEmptyOrNil(text), std::optional<std::string>("a"));
}
