#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The longest start of the file name `name` of at most `maxBytes` bytes that
// ends at a character's start, so that a name shortened to fit a file
// system's limit stays valid UTF-8.
std::string fileNamePrefix(std::string name, std::size_t maxBytes);

} // namespace platform
