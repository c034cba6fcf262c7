#pragma once

#include <cstdint>

namespace platform {

// The kinds of items a data detector can be asked for, each one bit of a mask.
enum class TextCheckingType : std::uint64_t {
    date = 1ull << 3,
    address = 1ull << 4,
    link = 1ull << 5,
    phoneNumber = 1ull << 11,
    transitInformation = 1ull << 12,
};

} // namespace platform
