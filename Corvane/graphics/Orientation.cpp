/*
 * Steps through the cycle up, left, down, right for a left turn and through its reverse for a
 * right turn, so each turn undoes the other.
 */
#include "Corvane/graphics/Orientation.h"

namespace corvane {

Orientation Orientation::turnedLeft() const
{
    switch (value_) {
    case up: return left;
    case left: return down;
    case down: return right;
    case right: return up;
    }
    return value_;
}

Orientation Orientation::turnedRight() const
{
    switch (value_) {
    case up: return right;
    case right: return down;
    case down: return left;
    case left: return up;
    }
    return value_;
}

} // namespace corvane
