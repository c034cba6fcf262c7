/*
 * Turns a timeline's bounds and its three fractions into rectangles, and a pointer's place back
 * into a fraction. The rectangles all derive from sliderRect, so what is painted and what is hit
 * agree. A gesture calls press once, then hands the returned move and offset to dragFraction for
 * each later point.
 */
#include "Vellora/app/views/player/TimelineGeometry.h"

#include "Corvane/foundation/text/RealNumber.h"
#include "Corvane/graphics/RectGeometry.h"

namespace vellora {

namespace {

constexpr double controlWidth = TimelineGeometry::horizontalMargin;

double unitClamped(double value)
{
    return corvane::clamp(value, 0.0, 1.0);
}

} // namespace

platform::Rect TimelineGeometry::sliderRect() const
{
    return corvane::shrunkBy(bounds, horizontalMargin, verticalMargin);
}

// With bounds 320 wide the slider runs from 14 to 306, so the fractions 0.25 and 0.75 give a clip
// from 14 + 0.25 * 292 = 87 to 233.
platform::Rect TimelineGeometry::clipRect() const
{
    const platform::Rect slider = sliderRect();
    const double left = slider.minX() + clipStart * slider.width();
    const double right = slider.minX() + clipEnd * slider.width();
    return {left, slider.minY(), right - left, slider.height()};
}

// The added margins are the room for a control outside each clip edge; a clip of 0...1 makes the
// bar fill the bounds.
platform::Rect TimelineGeometry::clipBarRect() const
{
    const platform::Rect clip = clipRect();
    return {clip.origin.x - horizontalMargin, clip.origin.y - verticalMargin, clip.size.width + 2 * horizontalMargin,
            clip.size.height + 2 * verticalMargin};
}

platform::Rect TimelineGeometry::leftControlRect() const
{
    return corvane::withLw(clipBarRect(), controlWidth);
}

platform::Rect TimelineGeometry::rightControlRect() const
{
    return corvane::withRw(clipBarRect(), controlWidth);
}

platform::Rect TimelineGeometry::cursorTrack() const
{
    return corvane::shrunkBy(sliderRect(), cursorMargin, 0);
}

platform::Rect TimelineGeometry::cursorRect() const
{
    const platform::Rect track = corvane::shrunkBy(sliderRect(), cursorMargin, 2);
    // Taking off 2, half the width of 4, centres the cursor on its position.
    return {track.minX() + position * track.width() - 2, track.minY() + 1, 4, track.height() - 2};
}

TimelineGeometry::Press TimelineGeometry::press(platform::Point point) const
{
    const platform::Rect slider = sliderRect();
    const platform::Rect clip = clipRect();
    if (leftControlRect().contains(point)) {
        // The offset cancels the distance to the edge, so a press alone does not move the clip:
        // with the edge at 87, a press at 80 keeps 7 and gives (80 + 7 - 14) / 292 = 0.25.
        const double lastDelta = clip.minX() - point.x;
        return {MouseMove::leftControl, lastDelta, unitClamped((point.x + lastDelta - slider.minX()) / slider.width())};
    }
    if (rightControlRect().contains(point)) {
        // Measured the other way round than for the left control, so it is subtracted here and in
        // dragFraction.
        const double lastDelta = point.x - clip.maxX();
        return {MouseMove::rightControl, lastDelta, unitClamped((point.x - lastDelta - slider.minX()) / slider.width())};
    }
    // The cursor keeps no offset: its centre jumps to the pointer, or to the nearer end of the
    // track.
    return {MouseMove::cursor, 0, dragFraction(MouseMove::cursor, 0, point)};
}

double TimelineGeometry::dragFraction(MouseMove move, double lastDelta, platform::Point point) const
{
    const platform::Rect slider = sliderRect();
    switch (move) {
    case MouseMove::cursor: {
        const platform::Rect track = cursorTrack();
        return unitClamped((point.x + lastDelta - track.minX()) / track.width());
    }
    case MouseMove::leftControl:
        return unitClamped((point.x + lastDelta - slider.minX()) / slider.width());
    case MouseMove::rightControl:
        return unitClamped((point.x - lastDelta - slider.minX()) / slider.width());
    }
    return 0;
}

} // namespace vellora
