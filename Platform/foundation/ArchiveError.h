#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Archive data that cannot be read, or whose root object is not of the class
// the reader asked for.
class ArchiveError : public std::runtime_error {
public:
    explicit ArchiveError(const std::string& description) : std::runtime_error(description) {}
};

} // namespace platform
