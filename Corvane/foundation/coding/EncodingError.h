#pragma once

#include "Corvane/foundation/coding/Json.h"

#include <stdexcept>
#include <string>

namespace corvane {

// A value that JSON cannot represent (a non-finite real, text that is not
// UTF-8), and where it was.
class EncodingError : public std::runtime_error {
public:
    EncodingError(CodingPath codingPath, const std::string& debugDescription)
        : std::runtime_error("invalid value at " + describeCodingPath(codingPath) + ": " + debugDescription), path(std::move(codingPath))
    {
    }

    const CodingPath& codingPath() const { return path; }

private:
    CodingPath path;
};

} // namespace corvane
