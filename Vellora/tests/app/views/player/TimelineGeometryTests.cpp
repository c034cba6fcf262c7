/*
 * Checks the pure arithmetic behind the timeline, with no widget or events. Clip edges are
 * measured on the slider and the cursor on its narrower track, so the same fraction can lie at two
 * different x. A press yields what was grabbed and the distance to its edge, and a drag needs both
 * handed back to it.
 */
#include "Vellora/app/views/player/TimelineGeometry.h"

#include <gtest/gtest.h>

using namespace vellora;
using Move = TimelineGeometry::MouseMove;

namespace {

// A timeline 328 points wide: its slider spans x 14...314 (300 points), its
// cursor track x 18...310.
TimelineGeometry timeline(double clipStart, double clipEnd, double position = 0.5)
{
    return {platform::Rect(0, 0, 328, 40), clipStart, clipEnd, position};
}

TEST(TimelineGeometryTest, RectanglesFollowTheFractions)
{
    const TimelineGeometry whole = timeline(0, 1);
    EXPECT_EQ(whole.sliderRect(), platform::Rect(14, 6, 300, 28));
    EXPECT_EQ(whole.clipBarRect(), platform::Rect(0, 0, 328, 40)) << "a full clip's bar spans the whole view";
    EXPECT_EQ(whole.leftControlRect(), platform::Rect(0, 0, 14, 40));
    EXPECT_EQ(whole.rightControlRect(), platform::Rect(314, 0, 14, 40));
    // The middle is 18 + 292 / 2 = 164, less half the width of 4.
    EXPECT_EQ(whole.cursorRect(), platform::Rect(162, 9, 4, 22)) << "centred on the track's middle, 3 points inside the slider";

    const TimelineGeometry clipped = timeline(0.25, 0.5, 0);
    // The clip starts at 14 + 0.25 * 300 = 89 and is 75 wide. Its bar adds a grip of 14 on each
    // side: 75 to 178.
    EXPECT_EQ(clipped.clipRect(), platform::Rect(89, 6, 75, 28));
    EXPECT_EQ(clipped.clipBarRect(), platform::Rect(75, 0, 103, 40));
    EXPECT_EQ(clipped.cursorRect().origin.x, 16);
}

TEST(TimelineGeometryTest, PressesGrabByPlace)
{
    struct Case {
        const char* what;
        double clipStart, clipEnd, x;
        Move move;
        double lastDelta, fraction;
    };
    // An edge at 0.5 lies at x 164, so the left grip spans 150 to 164 and the right one 164 to
    // 178. The delta is the pointer's distance outwards from the edge.
    const Case cases[] = {
        {"5 points left of the clip start keeps the start where it is", 0.5, 0.75, 159, Move::leftControl, 5, 0.5},
        {"the grip area's outer edge is inside it", 0.5, 0.75, 150, Move::leftControl, 14, 0.5},
        {"3 points right of the clip end keeps the end", 0.25, 0.5, 167, Move::rightControl, 3, 0.5},
        {"equal clip ends: the shared edge grabs the right control", 0.5, 0.5, 164, Move::rightControl, 0, 0.5},
        {"equal clip ends: just left of it grabs the left one", 0.5, 0.5, 163.5, Move::leftControl, 0.5, 0.5},
        {"the track inside the clip seeks", 0.25, 0.75, 164, Move::cursor, 0, 0.5},
        {"left of the cursor track seeks to 0", 0.5, 0.75, 16, Move::cursor, 0, 0},
        {"right of the cursor track seeks to 1", 0.25, 0.5, 312, Move::cursor, 0, 1},
    };
    for (const Case& c : cases) {
        const TimelineGeometry::Press press = timeline(c.clipStart, c.clipEnd).press({c.x, 20});
        EXPECT_EQ(press.move, c.move) << c.what;
        EXPECT_DOUBLE_EQ(press.lastDelta, c.lastDelta) << c.what;
        EXPECT_DOUBLE_EQ(press.fraction, c.fraction) << c.what;
    }
}

TEST(TimelineGeometryTest, DragsKeepTheirGrabOffsetAndStayWithinTheTimeLine)
{
    const TimelineGeometry shape = timeline(0.5, 0.75);
    // Left adds the offset and right takes it off: (99 + 5 - 14) / 300 and (107 - 3 - 14) / 300
    // both give 0.3. The right end passes the clip start at 0.5 here, as only the time line limits
    // a drag.
    EXPECT_DOUBLE_EQ(shape.dragFraction(Move::leftControl, 5, {99, 20}), 0.3);
    EXPECT_DOUBLE_EQ(shape.dragFraction(Move::rightControl, 3, {107, 20}), 0.3);
    EXPECT_DOUBLE_EQ(shape.dragFraction(Move::cursor, 0, {164, 20}), 0.5);
    EXPECT_DOUBLE_EQ(shape.dragFraction(Move::leftControl, 5, {-80, 20}), 0);
    EXPECT_DOUBLE_EQ(shape.dragFraction(Move::rightControl, 0, {900, 20}), 1);
}

} // namespace
