#pragma once

#include <string_view>

namespace platform {

// Writes all of `text` to the open file, however many calls that takes;
// false with `errno` set when the system refuses the rest.
bool writeAll(int descriptor, std::string_view text);

} // namespace platform
