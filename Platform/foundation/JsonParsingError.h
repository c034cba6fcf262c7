#pragma once

#include <stdexcept>

namespace platform {

// Why JsonParser gave no tree; the text says it for a reader.
class JsonParsingError : public std::runtime_error {
public:
    enum class Reason { notJson, nestedTooDeeply, tooManyValues };

    // `depthBound`: the nesting the parser allowed.
    JsonParsingError(Reason reason, int depthBound);

    Reason reason() const { return failure; }

private:
    Reason failure;
};

} // namespace platform
