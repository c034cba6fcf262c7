/*
 * Checks the helpers that fill a pop-up button or a segmented control from a list of values and
 * translate between its selection and a value. Filling tags each entry with its offset in the
 * list, reading turns the selected offset back into a value, and selecting looks a value up in the
 * list. The list is passed in on every call, so the caller must use the same one throughout to get
 * matching answers. The enumeration tests do the same with the cases of a type in place of a list.
 */
#include "Corvane/controls/CasePickers.h"
#include "Corvane/graphics/RectAnchor.h"

#include <QtCore/QString>
#include <gtest/gtest.h>

#include <vector>

using corvane::RectAnchor;
using platform::SegmentedControl;

namespace {

// The values are strings already, so the text of an entry is the value itself.
const auto asText = [](const QString& value) { return value; };

std::vector<QString> list(std::initializer_list<const char*> values)
{
    std::vector<QString> result;
    for (const char* value : values)
        result.push_back(QString::fromUtf8(value));
    return result;
}

// A pop-up button and a segmented control filled from the same list.
struct Pickers {
    explicit Pickers(const std::vector<QString>& values)
    {
        corvane::setCaseList(button, values, asText);
        corvane::setCaseList(control, values, asText);
    }

    void select(const std::vector<QString>& values, const QString& value)
    {
        corvane::selectCase(button, values, value);
        corvane::selectCase(control, values, value);
    }

    QComboBox button;
    SegmentedControl control;
};

} // namespace

TEST(CasePickers, AnEmptyListLeavesNoEntryAndReadsAsNone)
{
    QComboBox button;
    // The old entry shows that filling replaces the contents, even when the new list is empty.
    button.addItem("stale");
    corvane::setCaseList(button, std::vector<QString>{}, asText);
    EXPECT_EQ(button.count(), 0);
    EXPECT_EQ(corvane::selectedCase(button, std::vector<QString>{}), std::nullopt);
    // With no entries there is nothing to select, so both calls must leave the index at -1.
    corvane::selectFirstItem(button);
    corvane::selectLastItem(button);
    EXPECT_EQ(button.currentIndex(), -1);

    SegmentedControl control;
    control.setSegmentCount(2);
    corvane::setCaseList(control, std::vector<QString>{}, asText);
    EXPECT_EQ(control.segmentCount(), 0);
    EXPECT_EQ(corvane::selectedCase(control, std::vector<QString>{}), std::nullopt);
}

TEST(CasePickers, EntriesAreTaggedWithTheirOffsetAndTheFirstEqualValueWins)
{
    const auto values = list({"a", "b", "a"});
    Pickers pickers(values);
    // The names bind to the members in declaration order, so reordering the members of Pickers
    // would swap them here.
    auto& [button, control] = pickers;
    ASSERT_EQ(button.count(), 3);
    ASSERT_EQ(control.segmentCount(), 3);
    for (int offset = 0; offset < 3; ++offset) {
        EXPECT_EQ(button.itemData(offset).toInt(), offset);
        EXPECT_EQ(control.tag(offset), offset);
        EXPECT_EQ(control.label(offset), values[static_cast<std::size_t>(offset)]);
    }

    button.setCurrentIndex(2);
    control.setSelectedSegment(2);
    // Reading goes by offset, so entry 2 gives "a". Selecting "a" goes by value and stops at the
    // first match, which moves both controls from 2 to 0.
    EXPECT_EQ(corvane::selectedCase(button, values), QString("a"));
    EXPECT_EQ(corvane::selectedCase(control, values), QString("a"));
    pickers.select(values, QString("a"));
    EXPECT_EQ(button.currentIndex(), 0);
    EXPECT_EQ(control.selectedSegment(), 0);
}

TEST(CasePickers, AnUnknownValueLeavesTheSelectionAlone)
{
    const auto values = list({"a", "b", "c"});
    Pickers pickers(values);
    auto& [button, control] = pickers;
    pickers.select(values, QString("b"));
    // "z" is not in the list, so "b" at offset 1 stays selected.
    pickers.select(values, QString("z"));
    EXPECT_EQ(button.currentIndex(), 1);
    EXPECT_EQ(control.selectedSegment(), 1);
}

TEST(CasePickers, ReadingWithAShorterListGivesNoneBeyondIt)
{
    Pickers pickers(list({"a", "b", "c"}));
    auto& [button, control] = pickers;
    button.setCurrentIndex(2);
    control.setSelectedSegment(2);
    // The selected offset 2 lies past the end of a list of two, which reads as none.
    EXPECT_EQ(corvane::selectedCase(button, list({"a", "b"})), std::nullopt);
    EXPECT_EQ(corvane::selectedCase(control, list({"a", "b"})), std::nullopt);
    button.setCurrentIndex(1);
    // The value comes from the list given here and not from the entry's text: offset 1 shows "b"
    // but reads "y".
    EXPECT_EQ(corvane::selectedCase(button, list({"x", "y"})), QString("y"));
}

TEST(CasePickers, ASegmentedControlWithNoSelectionReadsAsNone)
{
    SegmentedControl control;
    corvane::setCases<RectAnchor>(control, [](RectAnchor anchor) { return QString::number(anchor.rawValue()); });
    ASSERT_EQ(control.segmentCount(), 8);
    // A tag of -1 stands for no selection, and it must not be taken for an offset.
    EXPECT_EQ(control.selectedTag(), -1);
    EXPECT_EQ(corvane::selectedCase<RectAnchor>(control), std::nullopt);
}

TEST(CasePickers, AnEnumerationFillsReadsAndSelectsByItsCases)
{
    QComboBox button;
    corvane::setCases<RectAnchor>(button, [](RectAnchor anchor) { return QString::number(anchor.rawValue() * 10); });
    ASSERT_EQ(button.count(), 8);
    // Offset 5 holds the case with raw value 5, and the text function multiplies that by 10.
    EXPECT_EQ(button.itemText(5), "50");
    corvane::selectCase(button, RectAnchor(RectAnchor::topCenter));
    EXPECT_EQ(corvane::selectedCase<RectAnchor>(button), RectAnchor(RectAnchor::topCenter));
    corvane::selectLastItem(button);
    EXPECT_EQ(corvane::selectedCase<RectAnchor>(button), RectAnchor(RectAnchor::bottomCenter));
    corvane::selectFirstItem(button);
    EXPECT_EQ(corvane::selectedCase<RectAnchor>(button), RectAnchor(RectAnchor::topLeft));
}
