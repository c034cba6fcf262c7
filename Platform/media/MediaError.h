#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A failure of the media layer: a file that cannot be read or written, an
// encoder or muxer that refuses its work. `what()` says what failed and why.
class MediaError : public std::runtime_error {
public:
    explicit MediaError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace platform
