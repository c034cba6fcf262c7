/*
 * Pins down a name order that reads runs of digits as numbers, ignores case, accents and character
 * width, and leaves the ranking of letters to the locale. One table of pairs checks both the
 * direct comparison and the collator's sort keys, and a second table checks the copying and
 * in-place sorts, which must be stable. The remaining tests cover the ways to name the sort key
 * and the containers accepted. Where a result depends on language, a locale is passed in or
 * installed before the first comparison.
 */
#include "Corvane/foundation/files/FinderCollator.h"
#include "Corvane/foundation/files/FinderOrder.h"

#include "Corvane/tests/foundation/DefaultLocale.h"

#include <QtCore/QByteArray>
#include <QtCore/QLocale>
#include <QtCore/QString>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

using corvane::ComparisonResult;
using corvane::finderCompare;
using corvane::finderSort;
using corvane::finderSorted;

namespace {

struct ComparisonCase {
    const char* first;
    const char* second;
    ComparisonResult expected;
};

const char* describe(ComparisonResult result)
{
    // No default case, so compilers can warn about an unhandled enumerator; the last return covers
    // values outside the enum.
    switch (result) {
    case ComparisonResult::orderedAscending:
        return "ascending";
    case ComparisonResult::orderedSame:
        return "same";
    case ComparisonResult::orderedDescending:
        return "descending";
    }
    return "?";
}

const std::vector<ComparisonCase>& comparisonCases()
{
    // Built on the first call and shared, so direct comparison and sort keys are held to one
    // table.
    static const std::vector<ComparisonCase> cases = {
        {"IMG_9.jpg", "IMG_10.jpg", ComparisonResult::orderedAscending},
        {"IMG_10.jpg", "IMG_9.jpg", ComparisonResult::orderedDescending},
        {"frame2", "frame10", ComparisonResult::orderedAscending},
        {"frame10", "frame100", ComparisonResult::orderedAscending},
        {"frame2", "frame100", ComparisonResult::orderedAscending},
        {"Photo.JPG", "photo.jpg", ComparisonResult::orderedSame},
        {"Résumé", "resume", ComparisonResult::orderedSame},
        {"ÉCOLE", "ecole", ComparisonResult::orderedSame},
        {"ＩＭＧ＿９", "IMG_9", ComparisonResult::orderedSame}, // full-width Latin letters and digits
        {"same", "same", ComparisonResult::orderedSame},
        {"", "a", ComparisonResult::orderedAscending},
        {"a", "b", ComparisonResult::orderedAscending},
        {"B", "a", ComparisonResult::orderedDescending},
        {"zebra", "Äpfel", ComparisonResult::orderedDescending},
    };
    return cases;
}

} // namespace

TEST(FinderOrder, ComparisonTable)
{
    // Named so it lives until the test ends; an unnamed temporary would be destroyed before the
    // first comparison.
    const DefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto& cases = comparisonCases();
    // The reversed check negates the expected result, which relies on ascending and descending
    // being opposite numbers and same being 0.
    for (const auto& c : cases) {
        // Both the UTF-8 and the UTF-16 forms follow the same rule.
        EXPECT_EQ(finderCompare(std::string_view(c.first), std::string_view(c.second)), c.expected)
            << c.first << " vs " << c.second << " expected " << describe(c.expected);
        EXPECT_EQ(finderCompare(QString::fromUtf8(c.first), QString::fromUtf8(c.second)), c.expected)
            << c.first << " vs " << c.second << " expected " << describe(c.expected);
        // Swapping the arguments swaps the result.
        EXPECT_EQ(finderCompare(std::string_view(c.second), std::string_view(c.first)), static_cast<ComparisonResult>(-static_cast<int>(c.expected)))
            << c.second << " vs " << c.first;
    }
}

TEST(FinderOrder, SortKeysCompareAsTheirNames)
{
    const DefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    const corvane::FinderCollator collator;
    // Compares the keys as raw bytes with no locale involved. Names that count as the same, such
    // as "Résumé" and "resume", must therefore give identical bytes.
    const auto order = [](const QByteArray& first, const QByteArray& second) {
        return first < second ? ComparisonResult::orderedAscending
            : second < first  ? ComparisonResult::orderedDescending
                              : ComparisonResult::orderedSame;
    };
    for (const auto& c : comparisonCases()) {
        const QString first = QString::fromUtf8(c.first);
        const QString second = QString::fromUtf8(c.second);
        EXPECT_EQ(order(collator.sortKey(first), collator.sortKey(second)), c.expected)
            << c.first << " vs " << c.second << " expected " << describe(c.expected);
    }
}

TEST(FinderOrder, AGivenLocaleDecidesTheOrder)
{
    // In Swedish ö is a letter of its own after z; in English it sorts with o.
    const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The same pair is compared twice and only the passed locale differs, so only it can turn the
    // result round.
    EXPECT_EQ(finderCompare("öl", "zebra", english), ComparisonResult::orderedAscending);
    EXPECT_EQ(finderCompare("öl", "zebra", swedish), ComparisonResult::orderedDescending);
    // The instance form follows the current locale.
    {
        // The inner scope ends the Swedish locale before the English one is installed.
        const DefaultLocale current(swedish);
        EXPECT_EQ(finderCompare("öl", "zebra"), ComparisonResult::orderedDescending);
        EXPECT_EQ(finderSorted(std::vector<std::string>{"öl", "zebra"}), (std::vector<std::string>{"zebra", "öl"}));
    }
    const DefaultLocale current(english);
    EXPECT_EQ(finderCompare("öl", "zebra"), ComparisonResult::orderedAscending);
    EXPECT_EQ(finderSorted(std::vector<std::string>{"zebra", "öl"}), (std::vector<std::string>{"öl", "zebra"}));
}

TEST(FinderOrder, SortTable)
{
    const DefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    struct SortCase {
        std::vector<std::string> input;
        std::vector<std::string> expected;
    };
    const std::vector<SortCase> cases = {
        {{"IMG_10.jpg", "IMG_9.jpg"}, {"IMG_9.jpg", "IMG_10.jpg"}},
        {{"frame100", "frame2", "frame10"}, {"frame2", "frame10", "frame100"}},
        {{"frame10", "frame100", "frame2"}, {"frame2", "frame10", "frame100"}},
        // Equal keys keep their input order, whichever comes first.
        {{"photo.jpg", "b", "Photo.JPG", "a"}, {"a", "b", "photo.jpg", "Photo.JPG"}},
        {{"Photo.JPG", "b", "photo.jpg", "a"}, {"a", "b", "Photo.JPG", "photo.jpg"}},
        {{"resume", "Résumé", "RESUME", "apple"}, {"apple", "resume", "Résumé", "RESUME"}},
        {{"Résumé", "resume", "apple"}, {"apple", "Résumé", "resume"}},
        // Accented names sort with their base letters, not after z.
        {{"zoo", "Élan", "eagle", "émile"}, {"eagle", "Élan", "émile", "zoo"}},
        {{"Zürich", "zulu", "Ärger", "apple"}, {"apple", "Ärger", "zulu", "Zürich"}},
        {{"Zürich", "zurich", "Zurich"}, {"Zürich", "zurich", "Zurich"}},
        {{}, {}},
        {{"only"}, {"only"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(finderSorted(c.input), c.expected);
        // The in-place form changes its argument, so it works on a copy of the const case and must
        // agree with the copying form.
        auto inPlace = c.input;
        finderSort(inPlace);
        EXPECT_EQ(inPlace, c.expected);
        // Sorting an already sorted array changes nothing, ties included.
        EXPECT_EQ(finderSorted(c.expected), c.expected);
    }
}

TEST(FinderOrder, SortsElementsByTheNameTheBlockGives)
{
    struct Frame {
        QString title;
        int id;
    };
    // As numbers the titles rank 10, 9, 9, 1, so the ids come out as 4, 2, 3, 1. "img_9" and
    // "IMG_9" tie, and 2 stays before 3.
    const std::vector<Frame> frames = {{"IMG_10", 1}, {"img_9", 2}, {"IMG_9", 3}, {"IMG_1", 4}};
    const auto sorted = finderSorted(frames, [](const Frame& frame) { return frame.title; });
    std::vector<int> ids;
    for (const auto& frame : sorted)
        ids.push_back(frame.id);
    EXPECT_EQ(ids, (std::vector<int>{4, 2, 3, 1}));
    EXPECT_EQ(frames.front().id, 1) << "the sequence form leaves its receiver unchanged";

    auto inPlace = frames;
    // The name can also be given as a pointer to a data member.
    finderSort(inPlace, &Frame::title);
    EXPECT_EQ(inPlace[0].id, 4);
    EXPECT_EQ(inPlace[3].id, 1);
}

TEST(FinderOrder, SortsTheValuesOfADictionary)
{
    const std::map<int, std::string> files = {{1, "frame10"}, {2, "frame2"}, {3, "frame100"}};
    // Sorting a map gives a vector of its values; the keys are dropped.
    EXPECT_EQ(finderSorted(files, [](const std::string& name) { return name; }),
        (std::vector<std::string>{"frame2", "frame10", "frame100"}));
    EXPECT_TRUE(finderSorted(std::unordered_map<int, std::string>{}, [](const std::string& name) { return name; }).empty());
    // A generic lambda would accept a key-value pair as well, so whether the block can be called
    // does not settle what to pass it.
    EXPECT_EQ(finderSorted(files, [](const auto& name) { return name; }),
        (std::vector<std::string>{"frame2", "frame10", "frame100"})) << "a generic block gets the values";
}

TEST(FinderOrder, SortsFilesystemPaths)
{
    std::vector<std::filesystem::path> paths = {"IMG_10.jpg", "IMG_9.jpg"};
    // Paths can be sorted without a block that names the key.
    finderSort(paths);
    EXPECT_EQ(paths.front(), std::filesystem::path("IMG_9.jpg"));
}

TEST(FinderOrder, LargeSortIsStable)
{
    // Many names with few distinct keys: ties keep the input order.
    std::vector<std::pair<std::string, int>> entries;
    // Case is ignored, so the fourteen spellings form seven groups. 0 gives "frame0" and 7 gives
    // "Frame0": a tie in which 0 must stay first.
    for (int i = 0; i < 5000; ++i)
        entries.emplace_back((i % 2 ? "Frame" : "frame") + std::to_string(i % 7), i);
    finderSort(entries, [](const auto& entry) { return entry.first; });
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const auto order = finderCompare(entries[i - 1].first, entries[i].first);
        // Neighbours are enough to prove the whole order, and the assertion stops at the first bad
        // pair instead of reporting thousands.
        ASSERT_NE(order, ComparisonResult::orderedDescending) << i;
        if (order == ComparisonResult::orderedSame) {
            // The second field is the input position, so it has to rise within a tie.
            ASSERT_LT(entries[i - 1].second, entries[i].second) << i;
        }
    }
}
