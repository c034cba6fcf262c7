#pragma once

#include "Vellora/model/RenderingSteps.h"

#include <concepts>

namespace vellora {

// A settings record that says which rendering steps a change from another
// value to this one makes stale (none when nothing visible changed).
template <typename T>
concept RenderingDifferenciable = requires(const T& record) {
    { record.stepDiff(record) } -> std::same_as<RenderingSteps>;
};

} // namespace vellora
