#pragma once

#include "Platform/foundation/Point.h"
#include "Platform/foundation/Rect.h"

namespace vellora {

// The rectangles of a timeline and the fractions its gestures give, as pure
// functions of its bounds and data. Everything is in the timeline's own y-up
// coordinates (top is maxY); the view converts once, when it paints and when
// an event arrives. Clip fractions map onto the whole slider width; the cursor
// fraction maps onto the cursor track, the slider narrowed by 4 points at
// each end, so the cursor never touches the slider's rounded ends.
struct TimelineGeometry {
    static constexpr double horizontalMargin = 14;
    static constexpr double verticalMargin = 6;
    static constexpr double cornerRadius = 8;
    static constexpr double cursorMargin = 4;

    // What a gesture moves.
    enum class MouseMove { cursor, leftControl, rightControl };

    // What a mouse-down grabs, the grab offset it keeps for the drag, and the
    // fraction it first asks for (a clip edge for a control, the cursor's
    // place otherwise).
    struct Press {
        MouseMove move = MouseMove::cursor;
        double lastDelta = 0;
        double fraction = 0;
    };

    platform::Rect bounds;
    double clipStart = 0;
    double clipEnd = 1;
    double position = 0.5;

    platform::Rect sliderRect() const;
    platform::Rect clipRect() const;
    platform::Rect clipBarRect() const;
    platform::Rect leftControlRect() const;
    platform::Rect rightControlRect() const;
    // The slider less the cursor margin at each end; the cursor's range.
    platform::Rect cursorTrack() const;
    platform::Rect cursorRect() const;

    // Hit-tests the left control, then the right one, then the track.
    // Minimum edges are inside, maximum edges outside, so with equal clip ends
    // a press on the shared edge grabs the right control.
    Press press(platform::Point point) const;
    // The fraction a drag of `move` to `point` asks for, keeping the offset
    // the grab started with; always within 0...1.
    double dragFraction(MouseMove move, double lastDelta, platform::Point point) const;
};

} // namespace vellora
