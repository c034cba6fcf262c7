#pragma once

#include <stdexcept>

namespace platform {

// The Secret Service is not reachable, refused, or failed a call. Its text
// says why; it never holds a stored value.
class KeychainError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform
