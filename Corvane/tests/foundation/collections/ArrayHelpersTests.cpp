/*
 * Checks the array helpers and the parallel maps, mostly on short strings whose letters are the
 * elements, so that expected orders are easy to read. Positions and destinations given to remove
 * and move refer to the array as it was before the call. A counting element type bounds the work
 * those two do, since a correct result says nothing about its cost. Bad positions or counts there
 * end the process and are checked in death tests, while an exception from a parallel block must
 * reach the caller.
 */
#include "Corvane/foundation/collections/ArrayHelpers.h"
#include "Corvane/foundation/collections/ParallelMap.h"

#include "Corvane/tests/foundation/Letters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using platform::IndexSet;

namespace {

// An element that counts the moves and copies made of all its kind.
struct CountedElement {
    // Shared by all instances and not atomic, so a test resets it after building its array, right
    // before the call it measures, and uses it from one thread.
    static inline int transfers = 0;
    int value = 0;
    explicit CountedElement(int v) : value(v) {}
    CountedElement(const CountedElement& other) : value(other.value) { ++transfers; }
    // A move counts the same as a copy and leaves the source's value in place. Being noexcept, it
    // is what std::vector uses when it has to relocate elements.
    CountedElement(CountedElement&& other) noexcept : value(other.value) { ++transfers; }
    CountedElement& operator=(const CountedElement& other)
    {
        value = other.value;
        ++transfers;
        return *this;
    }
    CountedElement& operator=(CountedElement&& other) noexcept
    {
        value = other.value;
        ++transfers;
        return *this;
    }
};

std::vector<CountedElement> countedElements(int count)
{
    std::vector<CountedElement> elements;
    // With the space reserved and the elements built in place, filling the vector causes no
    // transfers.
    elements.reserve(static_cast<std::size_t>(count));
    for (int value = 0; value < count; ++value)
        elements.emplace_back(value);
    return elements;
}

} // namespace

TEST(ArrayHelpers, RemoveTable)
{
    // All positions name the original array: {1, 2, 4, 6} takes b, c, e and g out of abcdefg and
    // leaves adf, with no shift after each removal.
    const struct {
        std::string before;
        IndexSet at;
        std::string after;
    } cases[] = {
        {"abcd", {0, 2}, "bd"},
        {"abcd", {}, "abcd"},
        {"abcd", {0}, "bcd"},
        {"abcd", {3}, "abc"},
        {"abcd", {0, 1, 2, 3}, ""},
        {"abcdefg", {1, 2, 4, 6}, "adf"},
        {"abcdefg", {0, 1, 5, 6}, "cde"},
    };
    for (const auto& c : cases) {
        auto array = letters(c.before);
        corvane::remove(array, c.at);
        EXPECT_EQ(array, letters(c.after)) << c.before;
    }
}

// Each element moves a bounded number of times, however many positions go:
// taking them out one at a time moved the rest of the array for each.
TEST(ArrayHelpers, RemoveAndMoveTakeOnePassOverTheArray)
{
    constexpr int count = 1000;
    IndexSet everyOther;
    for (int position = 0; position < count; position += 2)
        everyOther.insert(position);

    auto removed = countedElements(count);
    CountedElement::transfers = 0;
    corvane::remove(removed, everyOther);
    // At most one transfer per element. Erasing the 500 positions singly from the front would
    // shift 999 + 997 + ... + 1 = 250,000 elements.
    EXPECT_LE(CountedElement::transfers, count);
    ASSERT_EQ(removed.size(), static_cast<std::size_t>(count / 2));
    EXPECT_EQ(removed.front().value, 1);
    EXPECT_EQ(removed.back().value, count - 1);

    auto moved = countedElements(count);
    CountedElement::transfers = 0;
    // Of the 500 chosen elements 250 lie before the destination 500, so the block starts at 500 -
    // 250 = 250. The 250 odd values below 500 come before it, the last being 499.
    EXPECT_EQ(corvane::move(moved, everyOther, count / 2), count / 4);
    // Three transfers per element leave room for a detour through a buffer, but the bound still
    // grows only with the length and not with the number of positions.
    EXPECT_LE(CountedElement::transfers, 3 * count);
    ASSERT_EQ(moved.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(moved[count / 4].value, 0) << "the moved block starts where the return says";
    EXPECT_EQ(moved[count / 4 - 1].value, count / 2 - 1);
}

TEST(ArrayHelpers, MoveTable)
{
    struct Case {
        std::string before;
        IndexSet from;
        // A gap in the original array, from 0 to its length, and not a position in the result.
        int to;
        std::string after;
        // Where the moved block begins: the destination less the chosen positions before it. For
        // {1, 3, 4, 7} and 6, three positions lie before 6, so b, d, e and h start at 3 and give
        // acfbdehg.
        int start;
    };
    const std::vector<Case> cases = {
        {"abcde", {0, 2}, 4, "bdace", 2},
        {"abcd", {3}, 0, "dabc", 0},
        {"abcd", {1, 2}, 2, "abcd", 1},
        {"abcde", {1, 3}, 5, "acebd", 3},
        {"abcd", {0}, 4, "bcda", 3}, // a destination equal to the length moves to the end
        {"abcd", {}, 2, "abcd", 2}, // an empty set changes nothing and returns the destination
        {"abcdefgh", {1, 3, 4, 7}, 6, "acfbdehg", 3},
        {"abcdefgh", {0, 1, 2, 3, 4, 5, 6, 7}, 3, "abcdefgh", 0},
        {"abcdefgh", {2, 5, 6}, 0, "cfgabdeh", 0},
    };
    for (const auto& c : cases) {
        auto array = letters(c.before);
        EXPECT_EQ(corvane::move(array, c.from, c.to), c.start) << c.before;
        EXPECT_EQ(array, letters(c.after)) << c.before;
    }
}

TEST(ArrayHelpers, RemoveFirstAndKeepLast)
{
    std::vector<int> values = {1, 2, 3, 2};
    // The 2 occurs at positions 1 and 3, and the one at 3 is taken. The call returns the removed
    // element, or nullopt when nothing matches.
    EXPECT_EQ(corvane::removeFirst(values, [](int v) { return v == 2; }), 2);
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3})) << "the match nearest the end goes";
    EXPECT_EQ(corvane::removeFirst(values, [](int v) { return v == 9; }), std::nullopt);
    // These two forms return a new array and leave values alone. A count beyond the length is cut
    // to it, so 10 of 3 drops or keeps everything.
    EXPECT_EQ(corvane::removingFirst(values, 10), std::vector<int>{});
    EXPECT_EQ(corvane::keepingLast(values, 10), values);
    EXPECT_EQ(corvane::keepingLast(values, 2), (std::vector<int>{2, 3}));
    // This overload takes a count instead of a predicate and changes the array in place.
    corvane::removeFirst(values, 1);
    EXPECT_EQ(values, (std::vector<int>{2, 3}));
    EXPECT_EQ(corvane::popFirst(values), 2);
    EXPECT_EQ(corvane::popFirst(values), 3);
    EXPECT_EQ(corvane::popFirst(values), std::nullopt);
}

TEST(ArrayHelpers, MoveUpAndDown)
{
    auto array = letters("abc");
    // An element already at the edge cannot move further: the call returns false and the order
    // stays as it was.
    EXPECT_FALSE(corvane::moveUp(array, 0));
    EXPECT_FALSE(corvane::moveDown(array, 2));
    EXPECT_EQ(array, letters("abc"));
    EXPECT_TRUE(corvane::moveUp(array, 2));
    EXPECT_EQ(array, letters("acb"));
    // Works on the result of the previous move: swapping positions 0 and 1 of acb gives cab.
    EXPECT_TRUE(corvane::moveDown(array, 0));
    EXPECT_EQ(array, letters("cab"));
}

TEST(ArrayHelpers, ReadsAndSplits)
{
    const auto array = letters("abcdefg");
    // An index set has no order of its own to keep, so {5, 1} reads position 1 first and gives b,
    // then f.
    EXPECT_EQ(corvane::at(array, IndexSet{5, 1}), letters("bf"));
    EXPECT_EQ(corvane::safe(array, -1), std::nullopt);
    EXPECT_EQ(corvane::safe(array, 7), std::nullopt);
    EXPECT_EQ(corvane::safe(array, 6), "g");
    const auto chunks = corvane::chunked(array, 3);
    // Seven letters in threes make chunks of 3, 3 and 1; the last is not padded.
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0], letters("abc"));
    EXPECT_EQ(chunks[2], letters("g"));
    EXPECT_TRUE(corvane::chunked(Letters{}, 3).empty());
    // Half of five rounds down to 2, so the odd element goes to the tail.
    const auto [head, tail] = corvane::split(letters("abcde"));
    EXPECT_EQ(head, letters("ab"));
    EXPECT_EQ(tail, letters("cde"));
    EXPECT_EQ(corvane::split(Letters{}), std::make_pair(Letters{}, Letters{}));
    EXPECT_EQ(corvane::flat(std::vector<Letters>{letters("ab"), {}, letters("c")}), letters("abc"));
    EXPECT_EQ(corvane::compacted(std::optional<int>(1), std::optional<int>(), std::optional<int>(3)), (std::vector<int>{1, 3}));
    const int raw[] = {4, 5, 6};
    EXPECT_EQ(corvane::arrayFromPointer(raw, 3), (std::vector<int>{4, 5, 6}));
}

TEST(ArrayHelpers, DistinctSamples)
{
    // The fixed seed repeats the same draws on each run, so the size bounds below do not pass or
    // fail by chance.
    std::mt19937 generator(7);
    EXPECT_EQ(corvane::distinctSamples(letters("a"), 5, generator), letters("a"));
    EXPECT_TRUE(corvane::distinctSamples(letters("abc"), 0, generator).empty());
    std::vector<int> values(1000);
    std::iota(values.begin(), values.end(), 0);
    const auto samples = corvane::distinctSamples(values, 200, generator);
    // The requested number is an upper limit, not a promise. For scale, 200 independent draws from
    // 1000 with repeats dropped would leave about 181.
    EXPECT_LE(samples.size(), 200u);
    EXPECT_GT(samples.size(), 150u);
    // Each value equals its position, so a repeated position would show up as a repeated value and
    // shrink the set.
    EXPECT_EQ(std::set<int>(samples.begin(), samples.end()).size(), samples.size()) << "no position twice";
}

TEST(ArrayHelpers, CommonDirectoryURL)
{
    const auto common = [](std::initializer_list<const char*> paths) -> std::optional<QString> {
        std::vector<QUrl> urls;
        for (const char* path : paths)
            urls.push_back(QUrl::fromLocalFile(QString::fromUtf8(path)));
        const auto url = corvane::commonDirectoryURL(urls);
        return url ? std::optional<QString>(url->toLocalFile()) : std::nullopt;
    };
    EXPECT_EQ(common({}), std::nullopt);
    EXPECT_EQ(common({"/a/b/c.jpg", "/a/b/d/e.jpg"}), QStringLiteral("/a/b"));
    // A single file gives its parent, since its last component counts as a name inside the
    // directory.
    EXPECT_EQ(common({"/a/b/c.jpg"}), QStringLiteral("/a/b"));
    EXPECT_EQ(common({"/a/b/c", "/a/x"}), QStringLiteral("/a"));
    EXPECT_EQ(common({"/x/1", "/y/2"}), QStringLiteral("/"));
}

TEST(ArrayHelpersDeathTest, PositionsOutsideTheArrayStopTheProgram)
{
    // The valid positions are 0 to 2, so 3 is the first one outside for remove. As a destination 3
    // would still mean the end, which is why move is given 4. Each statement runs in a child
    // process, so this array stays unchanged between them.
    auto array = letters("abc");
    EXPECT_DEATH(corvane::remove(array, IndexSet{3}), "remove");
    EXPECT_DEATH(corvane::move(array, IndexSet{0}, 4), "move");
    EXPECT_DEATH(corvane::chunked(array, 0), "chunk");
    EXPECT_DEATH(corvane::keepLast(array, -1), "negative");
}

TEST(ParallelMap, KeepsElementOrderOverTenThousandItems)
{
    std::vector<int> values(10'000);
    std::iota(values.begin(), values.end(), 0);
    std::atomic<int> threadsSeen{0};
    // Each thread has its own flag, so a thread adds itself to the count once, however many
    // elements it handles.
    thread_local bool counted = false;
    const auto results = corvane::parallelMap(values, [&](int v) {
        if (!counted) {
            counted = true;
            threadsSeen.fetch_add(1);
        }
        // Uneven work so that iterations finish out of order.
        if (v % 97 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200 + (v * 7919) % 300));
        return std::to_string(v * 3);
    });
    ASSERT_EQ(results.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(results[i], std::to_string(values[i] * 3)) << i;
    // With a single hardware thread, running everything on one thread is a valid outcome, so the
    // check is skipped.
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_GT(threadsSeen.load(), 1) << "the work ran on more than one thread";
    }
}

TEST(ParallelMap, EmptyAndNested)
{
    EXPECT_TRUE(corvane::parallelMap(std::vector<int>{}, [](int v) { return v; }).empty());
    const std::vector<int> outer = {0, 1, 2, 3, 4, 5, 6, 7};
    const auto sums = corvane::parallelMap(outer, [](int v) {
        std::vector<int> inner(100, v);
        // Runs inside a block of the outer call. If outer blocks held every worker while waiting
        // for inner work, this would hang. Each sum is 100 times 2v, so 3 gives 600.
        const auto doubled = corvane::parallelMap(inner, [](int x) { return 2 * x; });
        return std::accumulate(doubled.begin(), doubled.end(), 0);
    });
    EXPECT_EQ(sums, (std::vector<int>{0, 200, 400, 600, 800, 1000, 1200, 1400}));
}

TEST(ParallelMap, CompactMapToSetAndEach)
{
    std::vector<int> values(1000);
    std::iota(values.begin(), values.end(), 0);
    const auto evens = corvane::parallelCompactMap(values, [](int v) { return v % 2 ? std::nullopt : std::optional<int>(v); });
    // Dropping the odd values must leave the rest in input order, so the element at i is 2 * i.
    ASSERT_EQ(evens.size(), 500u);
    for (std::size_t i = 0; i < evens.size(); ++i)
        ASSERT_EQ(evens[i], static_cast<int>(2 * i));
    EXPECT_EQ(corvane::parallelMapToSet<std::set>(values, [](int v) { return v % 3; }), (std::set<int>{0, 1, 2}));
    // The counters are atomic because blocks may run at the same time. Atomics cannot be moved, so
    // the vector gets its full size at once. A final 1 in each means no element was skipped or
    // visited twice.
    std::vector<std::atomic<int>> visits(values.size());
    corvane::parallelEach(values, [&](int v) { visits[static_cast<std::size_t>(v)].fetch_add(1); });
    for (const auto& visit : visits)
        ASSERT_EQ(visit.load(), 1);
}

TEST(ParallelMap, AThrownErrorReachesTheCaller)
{
    std::vector<int> values(100);
    std::iota(values.begin(), values.end(), 0);
    // An exception that escapes a thread's own function ends the program, so it has to be caught
    // there and thrown again in the caller.
    EXPECT_THROW(corvane::parallelMap(values, [](int v) {
        if (v == 42)
            throw std::runtime_error("42");
        return v;
    }),
        std::runtime_error);
}
