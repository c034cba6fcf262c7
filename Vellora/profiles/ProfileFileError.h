#pragma once

#include <stdexcept>
#include <string>

namespace vellora {

// A profile file that could not be read or written; the text says why, for the user.
class ProfileFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace vellora
