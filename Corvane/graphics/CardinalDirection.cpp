/*
 * Two inverse tables of quarter turns: a left turn followed by a right turn restores the
 * direction.
 */
#include "Corvane/graphics/CardinalDirection.h"

namespace corvane {

CardinalDirection CardinalDirection::turnedLeft() const
{
    switch (value_) {
    case east: return north;
    case north: return west;
    case west: return south;
    case south: return east;
    }
    // Reached only by a value outside the four cases.
    return value_;
}

CardinalDirection CardinalDirection::turnedRight() const
{
    switch (value_) {
    case east: return south;
    case south: return west;
    case west: return north;
    case north: return east;
    }
    return value_;
}

} // namespace corvane
