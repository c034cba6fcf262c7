/*
 * Checks free functions that build, query and edit index sets, and others that switch single
 * options in a Qt flag set or a plain unsigned mask. Functions such as toggle and insertIf change
 * their argument in place, so the checks on one variable form a chain in which the order of calls
 * matters. The copying forms return an altered set instead.
 */
#include "Corvane/foundation/collections/IndexSetHelpers.h"
#include "Corvane/foundation/collections/OptionSetHelpers.h"

#include <QtCore/Qt>
#include <gtest/gtest.h>

using platform::IndexSet;

TEST(IndexSetHelpers, Construction)
{
    // The bounds may come in either order and both are included, so 5, 2 and 2, 5 give the same
    // four indexes.
    EXPECT_EQ(corvane::indexSetBetween(5, 2), (IndexSet{2, 3, 4, 5}));
    EXPECT_EQ(corvane::indexSetBetween(2, 5), (IndexSet{2, 3, 4, 5}));
    EXPECT_EQ(corvane::indexSetBetween(3, 3), (IndexSet{3}));
    EXPECT_EQ(corvane::indexSet(4, 0), IndexSet{});
    EXPECT_EQ(corvane::indexSet(4, 2), (IndexSet{4, 5}));
}

TEST(IndexSetHelpersDeathTest, NegativeLengthsStopTheProgram)
{
    EXPECT_DEATH(corvane::indexSet(4, -1), "negative length");
    // 2147483000 + 1000 is 2147484000, past the int maximum of 2147483647, so the range has no
    // representable end.
    EXPECT_DEATH(corvane::indexSet(2147483000, 1000), "overflows");
}

TEST(IndexSetHelpers, SingleToggleAndCopies)
{
    EXPECT_EQ(corvane::singleIndex(IndexSet{7}), 7);
    EXPECT_EQ(corvane::singleIndex(IndexSet{}), std::nullopt);
    EXPECT_EQ(corvane::singleIndex(IndexSet{1, 2}), std::nullopt);
    EXPECT_TRUE(corvane::isSingle(IndexSet{7}));
    EXPECT_FALSE(corvane::isSingle(IndexSet{1, 2}));

    IndexSet set{1, 3};
    corvane::toggle(set, 3);
    EXPECT_EQ(set, IndexSet{1});
    corvane::toggle(set, 3);
    EXPECT_EQ(set, (IndexSet{1, 3}));
    EXPECT_EQ(corvane::toggling(set, 1), IndexSet{3});
    EXPECT_EQ(corvane::inserting(set, 2), (IndexSet{1, 2, 3}));
    EXPECT_EQ(corvane::removing(set, 1), IndexSet{3});
    EXPECT_EQ(set, (IndexSet{1, 3})) << "the copying forms leave the receiver alone";
}

TEST(IndexSetHelpers, IndexPathsAreAlwaysInSectionZero)
{
    const std::set<corvane::IndexPath> expected = {{0, 0}, {0, 2}};
    EXPECT_EQ(corvane::mapToIndexPaths(IndexSet{0, 2}, 0), expected);
    EXPECT_EQ(corvane::mapToIndexPaths(IndexSet{0, 2}, 3), expected);
}

TEST(OptionSetHelpers, ToggleSetsTheMembership)
{
    QFlags<Qt::AlignmentFlag> flags = Qt::AlignLeft;
    // The bool is the wanted membership, unlike the index set toggle, which flips whatever it
    // finds.
    corvane::toggle(flags, true, Qt::AlignLeft);
    EXPECT_TRUE(flags.testFlag(Qt::AlignLeft)) << "true keeps a held option held";
    corvane::toggle(flags, false, Qt::AlignLeft);
    EXPECT_FALSE(flags.testFlag(Qt::AlignLeft));
    corvane::insertIf(flags, false, Qt::AlignTop);
    EXPECT_FALSE(flags.testFlag(Qt::AlignTop));
    corvane::insertIf(flags, true, Qt::AlignTop);
    EXPECT_TRUE(flags.testFlag(Qt::AlignTop));
    corvane::removeIf(flags, false, Qt::AlignTop);
    EXPECT_TRUE(flags.testFlag(Qt::AlignTop));
    corvane::removeIf(flags, true, Qt::AlignTop);
    EXPECT_FALSE(flags.testFlag(Qt::AlignTop));

    // Plain masks follow the same rules: 101 stays 101, then becomes 100, 110 and at last 010.
    unsigned mask = 0b101;
    corvane::toggle(mask, true, 0b001u);
    EXPECT_EQ(mask, 0b101u);
    corvane::toggle(mask, false, 0b001u);
    EXPECT_EQ(mask, 0b100u);
    corvane::insertIf(mask, true, 0b010u);
    EXPECT_EQ(mask, 0b110u);
    corvane::removeIf(mask, true, 0b100u);
    EXPECT_EQ(mask, 0b010u);
}
