#pragma once

#include "Platform/foundation/Rect.h"

#include <cstddef>
#include <functional>

namespace corvane {

// Hashes the standardized edges (minX, minY, maxX, maxY) with negative zero
// taken as zero, so rectangles that are equal, or equal once standardized,
// hash alike.
std::size_t hashValue(const platform::Rect& rect);

} // namespace corvane

template <>
struct std::hash<platform::Rect> {
    std::size_t operator()(const platform::Rect& rect) const noexcept { return corvane::hashValue(rect); }
};
