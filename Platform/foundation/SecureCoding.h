#pragma once

#include <concepts>
#include <optional>
#include <string_view>

namespace platform {

class ArchiveCoder;

// How a type is archived with secure coding: its class name, written beside
// its fields and checked before anything is decoded, and the coding of its
// fields. Specialise it for each archivable type:
//     static constexpr std::string_view className = "...";
//     static void encode(const T& object, ArchiveCoder& coder);
//     static std::optional<T> decode(const ArchiveCoder& coder); // none for unusable fields
template <typename T>
struct SecureCoding;

template <typename T>
concept SecurelyCodable = requires(const T& object, ArchiveCoder& coder, const ArchiveCoder& reader) {
    { SecureCoding<T>::className } -> std::convertible_to<std::string_view>;
    SecureCoding<T>::encode(object, coder);
    { SecureCoding<T>::decode(reader) } -> std::same_as<std::optional<T>>;
};

} // namespace platform
