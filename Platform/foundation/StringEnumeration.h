#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <array>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace platform {

// One case of a string-backed enumeration and the raw value it is stored as.
template <typename Case>
struct RawValueCase {
    Case value;
    std::string_view rawValue;
};

// An enumeration whose cases are stored as strings, declared once as a table:
//
//     struct RotationCases {
//         enum Case { none, left, right };
//         static constexpr std::array<platform::RawValueCase<Case>, 3> rawValues{{
//             {none, "none"}, {left, "left"}, {right, "right"}}};
//     };
//     class Rotation : public platform::StringEnumeration<Rotation, RotationCases> {
//     public:
//         using StringEnumeration::StringEnumeration;
//     };
//
// The table gives `rawValue()`, `fromRawValue()`, `allCases()` in table order,
// the JSON and user-defaults coders (through `rawValue()`/`fromRawValue()`)
// and the hash. A value reads like the plain enumeration (`Rotation::left`,
// `switch (rotation)`, `==`). A Cases type may add
//     static constexpr std::string_view rawValueMismatch = "...";
// as the text of the decoding error for a string that is no raw value.
template <typename Enumeration, typename Cases>
class StringEnumeration : public Cases {
public:
    using Case = typename Cases::Case;
    using CaseTable = Cases;
    static constexpr std::size_t caseCount = Cases::rawValues.size();

    constexpr StringEnumeration(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    constexpr std::string_view rawText() const
    {
        for (const auto& entry : Cases::rawValues) {
            if (entry.value == value_)
                return entry.rawValue;
        }
        return {};
    }
    QString rawValue() const { return QString::fromUtf8(rawText().data(), static_cast<qsizetype>(rawText().size())); }

    // Exact, case-sensitive match with a raw value; anything else gives none.
    static constexpr std::optional<Enumeration> fromRawValue(std::string_view raw)
    {
        for (const auto& entry : Cases::rawValues) {
            if (entry.rawValue == raw)
                return Enumeration(entry.value);
        }
        return std::nullopt;
    }
    static std::optional<Enumeration> fromRawValue(QStringView raw)
    {
        for (const auto& entry : Cases::rawValues) {
            if (QLatin1StringView(entry.rawValue.data(), static_cast<qsizetype>(entry.rawValue.size())) == raw)
                return Enumeration(entry.value);
        }
        return std::nullopt;
    }
    static std::optional<Enumeration> fromRawValue(const QString& raw) { return fromRawValue(QStringView(raw)); }
    static constexpr std::optional<Enumeration> fromRawValue(const char* raw) { return fromRawValue(std::string_view(raw)); }

    static constexpr std::array<Enumeration, caseCount> allCases()
    {
        return [&]<std::size_t... index>(std::index_sequence<index...>) {
            return std::array<Enumeration, caseCount>{Enumeration(Cases::rawValues[index].value)...};
        }(std::make_index_sequence<caseCount>());
    }

private:
    Case value_;
};

template <typename T>
concept IsStringEnumeration = requires(const T& value) {
    typename T::Case;
    { value.rawText() } -> std::same_as<std::string_view>;
    requires std::derived_from<T, StringEnumeration<T, typename T::CaseTable>>;
};

} // namespace platform

// Hashed by the raw value, as it compares.
template <typename T>
    requires platform::IsStringEnumeration<T>
struct std::hash<T> {
    std::size_t operator()(const T& value) const noexcept { return std::hash<std::string_view>{}(value.rawText()); }
};
