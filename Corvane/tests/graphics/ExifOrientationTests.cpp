/*
 * Checks two orientation types against each other and then against real pixels. ExifOrientation is
 * keyed by a name and RenamedExifOrientation by a number from 1 to 8, and both must list their
 * cases in that numeric order. Turns and mirrors are first checked on the values alone; the last
 * test redraws a small picture both ways, so that rules which agree among themselves but turn the
 * wrong way still fail.
 */
#include "Corvane/foundation/coding/JSONDecoder.h"
#include "Corvane/foundation/coding/JSONEncoder.h"
#include "Corvane/graphics/ExifOrientation.h"
#include "Corvane/graphics/ImageRedrawing.h"
#include "Corvane/graphics/RenamedExifOrientation.h"
#include "Corvane/tests/graphics/ImageTestPictures.h"

#include <gtest/gtest.h>

#include <functional>

using corvane::ExifOrientation;
using corvane::RenamedExifOrientation;

namespace {

TEST(ExifOrientationTest, RawValuesAndTheRenamedCases)
{
    const char* names[] = {"horizontal",
                           "mirrorHorizontal",
                           "rotate180",
                           "mirrorVertical",
                           "mirrorHorizontalAndRotate270CW",
                           "rotate90CW",
                           "mirrorHorizontalAndRotate90CW",
                           "rotate270CW"};
    // EXIF numbers start at 1 and the arrays at 0, hence exif - 1. Number 6 reads names[5],
    // rotate90CW, which is the case the other type calls left.
    for (int exif = 1; exif <= 8; ++exif) {
        const ExifOrientation orientation = ExifOrientation::allCases()[exif - 1];
        const auto renamed = RenamedExifOrientation::fromRawValue(exif);
        ASSERT_TRUE(renamed);
        EXPECT_EQ(RenamedExifOrientation::allCases()[exif - 1], *renamed);
        EXPECT_EQ(orientation.rawValue(), QLatin1String(names[exif - 1]));
        EXPECT_EQ(ExifOrientation::fromRawValue(orientation.rawValue()), orientation);
        EXPECT_EQ(ExifOrientation(*renamed), orientation);
    }
    EXPECT_EQ(RenamedExifOrientation::left, *RenamedExifOrientation::fromRawValue(6));
    // Names match case-sensitively, and numbers just outside 1 to 8 give no value instead of being
    // clamped.
    EXPECT_FALSE(ExifOrientation::fromRawValue("Rotate90CW"));
    EXPECT_FALSE(ExifOrientation::fromRawValue(""));
    EXPECT_FALSE(RenamedExifOrientation::fromRawValue(0));
    EXPECT_FALSE(RenamedExifOrientation::fromRawValue(9));
}

TEST(ExifOrientationTest, CodedAsItsName)
{
    // The JSON form is the raw name as a quoted string, not the EXIF number, so changing a raw
    // name would change the coded data.
    EXPECT_EQ(corvane::JSONEncoder().encode(ExifOrientation(ExifOrientation::rotate90CW)), "\"rotate90CW\"");
    EXPECT_EQ(corvane::JSONDecoder().decode<ExifOrientation>("\"mirrorVertical\""), ExifOrientation::mirrorVertical);
}

TEST(ExifOrientationTest, TurnsAndMirrorsCompose)
{
    EXPECT_EQ(ExifOrientation(ExifOrientation::horizontal).rightRotated(), ExifOrientation::rotate90CW);
    EXPECT_EQ(ExifOrientation(ExifOrientation::horizontal).leftRotated(), ExifOrientation::rotate270CW);
    EXPECT_EQ(ExifOrientation(ExifOrientation::horizontal).horizontalMirrored(), ExifOrientation::mirrorHorizontal);
    EXPECT_EQ(ExifOrientation(ExifOrientation::horizontal).verticalMirrored(), ExifOrientation::mirrorVertical);
    for (const ExifOrientation start : ExifOrientation::allCases()) {
        ExifOrientation turned = start;
        // Four quarter turns must lead back to the start, mirrored or not. leftRotate changes the
        // object in place, whereas leftRotated returns a new value.
        for (int turn = 0; turn < 4; ++turn)
            turned.leftRotate();
        EXPECT_EQ(turned, start);
        ExifOrientation flipped = start;
        flipped.horizontalFlip();
        flipped.horizontalFlip();
        EXPECT_EQ(flipped, start);
        EXPECT_EQ(start.leftRotated().rightRotated(), start);
        // A vertical mirror equals a horizontal mirror followed by a half turn, made here of two
        // left turns.
        EXPECT_EQ(start.verticalMirrored(), start.horizontalMirrored().leftRotated().leftRotated());
        // The cast yields the EXIF number of start, which carries it into the other type so that
        // both can be compared after a right turn.
        RenamedExifOrientation renamed = *RenamedExifOrientation::fromRawValue(static_cast<int>(start));
        renamed.rightRotate();
        EXPECT_EQ(ExifOrientation(renamed), start.rightRotated());
    }
}

// The arithmetic agrees with the pixels: turning the upright picture of a
// stored image gives the upright picture of the stored image under the new
// orientation.
TEST(ExifOrientationTest, ArithmeticMatchesTheRedrawnPictures)
{
    using Change = std::function<RenamedExifOrientation(RenamedExifOrientation)>;
    using Redraw = std::function<std::optional<platform::Image>(const platform::Image&)>;
    // The sides differ so that a quarter turn shows: 5 by 3 becomes 3 by 5. Both shapes hold 15
    // pixels, which is why the width is compared as well as the bytes.
    const platform::Image stored = corvane_testing::patternPicture(5, 3);
    const struct {
        const char* name;
        Change change;
        Redraw redraw;
    } changes[] = {
        {"right", &RenamedExifOrientation::rightRotated, corvane::rotatedRight},
        {"left", &RenamedExifOrientation::leftRotated, corvane::rotatedLeft},
        {"horizontal", &RenamedExifOrientation::horizontalMirrored,
         [](const platform::Image& image) { return corvane::oriented(image, 2); }},
        {"vertical", &RenamedExifOrientation::verticalMirrored,
         [](const platform::Image& image) { return corvane::oriented(image, 4); }},
    };
    for (const RenamedExifOrientation orientation : RenamedExifOrientation::allCases()) {
        for (const auto& [name, change, redraw] : changes) {
            SCOPED_TRACE(testing::Message() << name << " of " << orientation.rawValue());
            // For orientation 1 and the right row, change gives 6, so expected is the stored
            // picture redrawn under 6, while actual is the upright picture turned right; both come
            // out 3 wide.
            const auto expected = corvane::oriented(stored, change(orientation).rawValue());
            const auto actual = redraw(*corvane::oriented(stored, orientation.rawValue()));
            ASSERT_TRUE(expected && actual);
            EXPECT_EQ(actual->bitmap().bytes, expected->bitmap().bytes);
            EXPECT_EQ(actual->width(), expected->width());
        }
    }
}

} // namespace
