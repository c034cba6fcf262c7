#pragma once

#include "Platform/foundation/Rect.h"

#include <optional>

namespace vellora {

// Optional regions of the settings compare as geometry: both absent, or both
// present with the same standardized rectangle.
inline bool sameRegion(const std::optional<platform::Rect>& left, const std::optional<platform::Rect>& right)
{
    return left.has_value() == right.has_value() && (!left || left->equalTo(*right));
}

} // namespace vellora
