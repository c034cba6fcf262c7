#pragma once

#include <cstdint>

namespace vellora {

// The steps of rendering a frame, as a bit set: which steps the frame
// renderer runs, and which ones a change of the settings makes stale.
struct RenderingSteps {
    std::uint8_t rawValue = 0;

    // Rotation and flip.
    static constexpr RenderingSteps imageOrientation() { return {1}; }
    static constexpr RenderingSteps imageCrop() { return {2}; }
    static constexpr RenderingSteps colorAdjustments() { return {4}; }
    // Deflicker correction and blending.
    static constexpr RenderingSteps contentEncoding() { return {8}; }

    static constexpr RenderingSteps forImageBrowsing() { return {0}; }
    static constexpr RenderingSteps forImageTransform() { return {1}; }
    static constexpr RenderingSteps forColorAdjustment() { return {7}; }
    static constexpr RenderingSteps all() { return {15}; }

    constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr bool contains(RenderingSteps steps) const { return (rawValue & steps.rawValue) == steps.rawValue; }
    constexpr bool intersects(RenderingSteps steps) const { return (rawValue & steps.rawValue) != 0; }
    constexpr RenderingSteps operator|(RenderingSteps other) const { return {static_cast<std::uint8_t>(rawValue | other.rawValue)}; }
    constexpr RenderingSteps operator&(RenderingSteps other) const { return {static_cast<std::uint8_t>(rawValue & other.rawValue)}; }
    constexpr RenderingSteps& operator|=(RenderingSteps other) { return *this = *this | other; }
    constexpr bool operator==(const RenderingSteps&) const = default;
};

} // namespace vellora
