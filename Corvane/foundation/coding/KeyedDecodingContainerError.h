#pragma once

#include <stdexcept>

namespace corvane {

// Thrown by KeyedDecoder::decodeRawKeyedDict for a member name that is the raw
// value of no key.
class KeyedDecodingContainerError : public std::runtime_error {
public:
    enum class Code { unexpectedRawRepresentableKeyValue };

    explicit KeyedDecodingContainerError(Code code_) : std::runtime_error("unexpectedRawRepresentableKeyValue"), errorCode(code_) {}

    Code code() const { return errorCode; }
    friend bool operator==(const KeyedDecodingContainerError& lhs, const KeyedDecodingContainerError& rhs) { return lhs.errorCode == rhs.errorCode; }

private:
    Code errorCode;
};

} // namespace corvane
