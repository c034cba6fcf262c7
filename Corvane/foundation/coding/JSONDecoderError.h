#pragma once

#include <stdexcept>

namespace corvane {

// Thrown by JSONDecoder::decodeRawKeyDict for a member name that is the raw
// value of no key.
class JSONDecoderError : public std::runtime_error {
public:
    enum class Code { unexpectedRawRepresentableKeyValue };

    explicit JSONDecoderError(Code code_) : std::runtime_error("unexpectedRawRepresentableKeyValue"), errorCode(code_) {}

    Code code() const { return errorCode; }
    friend bool operator==(const JSONDecoderError& lhs, const JSONDecoderError& rhs) { return lhs.errorCode == rhs.errorCode; }

private:
    Code errorCode;
};

} // namespace corvane
