#include "Corvane/graphics/RenamedExifOrientation.h"

namespace corvane {

namespace {

// An orientation as the 2 x 2 integer matrix that turns the stored picture
// upright, in image coordinates (x right, y down): (x, y) -> (a x + b y, c x + d y).
struct Turn {
    int a, b, c, d;

    // This turn applied after `first`.
    Turn after(const Turn& first) const
    {
        return {a * first.a + b * first.c, a * first.b + b * first.d, c * first.a + d * first.c,
                c * first.b + d * first.d};
    }
    bool operator==(const Turn&) const = default;
};

// Indexed by EXIF value - 1.
constexpr std::array<Turn, 8> turns{{
    {1, 0, 0, 1},   // as stored
    {-1, 0, 0, 1},  // mirrored left to right
    {-1, 0, 0, -1}, // half a turn
    {1, 0, 0, -1},  // mirrored top to bottom
    {0, 1, 1, 0},   // mirrored, then a quarter turn to the left
    {0, -1, 1, 0},  // a quarter turn to the right
    {0, -1, -1, 0}, // mirrored, then a quarter turn to the right
    {0, 1, -1, 0},  // a quarter turn to the left
}};

constexpr Turn mirrorLeftToRight{-1, 0, 0, 1};
constexpr Turn mirrorTopToBottom{1, 0, 0, -1};
constexpr Turn quarterTurnLeft{0, 1, -1, 0};
constexpr Turn quarterTurnRight{0, -1, 1, 0};

RenamedExifOrientation followedBy(RenamedExifOrientation orientation, const Turn& change)
{
    const Turn combined = change.after(turns[static_cast<std::size_t>(orientation.rawValue() - 1)]);
    for (std::size_t index = 0; index < turns.size(); ++index) {
        if (turns[index] == combined)
            return *RenamedExifOrientation::fromRawValue(static_cast<int>(index) + 1);
    }
    return orientation; // unreachable: the eight turns form a closed group
}

} // namespace

std::optional<RenamedExifOrientation> RenamedExifOrientation::fromRawValue(int rawValue)
{
    if (rawValue < up || rawValue > right)
        return std::nullopt;
    return RenamedExifOrientation(static_cast<Case>(rawValue));
}

RenamedExifOrientation RenamedExifOrientation::horizontalMirrored() const
{
    return followedBy(*this, mirrorLeftToRight);
}

RenamedExifOrientation RenamedExifOrientation::verticalMirrored() const
{
    return followedBy(*this, mirrorTopToBottom);
}

RenamedExifOrientation RenamedExifOrientation::leftRotated() const
{
    return followedBy(*this, quarterTurnLeft);
}

RenamedExifOrientation RenamedExifOrientation::rightRotated() const
{
    return followedBy(*this, quarterTurnRight);
}

} // namespace corvane
