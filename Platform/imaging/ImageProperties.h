#pragma once

#include <any>
#include <map>
#include <string>

namespace platform {

// The properties of one image of a file, read from its header: keys are the
// names below, integer values are held as `std::int64_t`.
using ImageProperties = std::map<std::string, std::any>;

// The keys a reader fills in. The orientation is present only when the file
// records one (an EXIF orientation, 1 to 8).
namespace imagePropertyKey {
inline constexpr const char* pixelWidth = "PixelWidth";
inline constexpr const char* pixelHeight = "PixelHeight";
inline constexpr const char* orientation = "Orientation";
} // namespace imagePropertyKey

} // namespace platform
