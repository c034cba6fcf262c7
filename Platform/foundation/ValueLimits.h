#pragma once

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

namespace platform {

// The values a range admits: lower...upper, or above lower when the lower
// bound is excluded. Not-a-number is never inside.
template <typename T>
struct ValueRange {
    T lower;
    T upper;
    bool excludesLower = false;

    constexpr bool contains(T value) const
    {
        return (excludesLower ? value > lower : value >= lower) && value <= upper;
    }

    // The bounds as a reason names them: "from 0.000277778 to 240".
    std::string text() const
    {
        std::ostringstream stream;
        stream << (excludesLower ? "above " : "from ") << lower << (excludesLower ? " up to " : " to ") << upper;
        return stream.str();
    }
};

// The limits of values that reach us from outside (settings files, restored
// windows, user defaults, image headers), in one table: decoders and the
// writers refuse anything outside them before it can cost a huge allocation,
// an endless loop or a division by zero.
struct ValueLimits {
    static constexpr double largestReal = std::numeric_limits<double>::max();

    static constexpr ValueRange<double> finiteReal{-largestReal, largestReal};
    // From one frame an hour, the slowest rate every container can time, to 240.
    static constexpr ValueRange<double> framesPerSecond{1.0 / 3600, 240};
    // A side of an output size a user may ask for, and one an encoder accepts.
    static constexpr ValueRange<std::int64_t> imageSide{1, 16384};
    static constexpr ValueRange<std::int64_t> encodedSide{2, 16384};
    static constexpr ValueRange<std::int64_t> deflickeringPasses{0, 100};
    static constexpr ValueRange<std::int64_t> deflickeringWindow{0, 10000};
    static constexpr ValueRange<std::int64_t> blendingWindow{0, 100};
    static constexpr ValueRange<double> zoom{0, largestReal, true};
    // A coordinate of a region given as a fraction of an image's extent.
    static constexpr ValueRange<double> unitCoordinate{0, 1};
    static constexpr ValueRange<std::int64_t> keyframeIndex{0, std::numeric_limits<std::int64_t>::max()};
    // Pixels of an image we decode; larger ones are refused as unreadable.
    static constexpr ValueRange<std::int64_t> pixelCount{1, 250'000'000};
};

} // namespace platform
