#pragma once

#include <QtCore/QString>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace corvane {

// A three-part version number (major.minor.patch), ordered part by part as
// numbers, so 1.10.0 follows 1.9.5. Its text form is its raw value.
struct BundleVersion {
    std::int64_t major = 0;
    std::int64_t minor = 0;
    std::int64_t patch = 0;

    // Never fails: a missing or malformed part reads as 0 ("1.x.3" is 1.0.3,
    // "1.2" is 1.2.0). Only white space around the text is ignored (tabs and
    // every Unicode space, no line breaks), and each part must be an optional
    // sign and ASCII digits that fit 64 bits.
    static BundleVersion fromString(const QString& text);
    static BundleVersion fromRawValue(const QString& text) { return fromString(text); }

    static constexpr BundleVersion zero() { return {0, 0, 0}; }
    static constexpr BundleVersion first() { return {1, 0, 0}; }

    // "major.minor.patch" in decimal, without a plus sign.
    QString rawValue() const;
    QString description() const { return rawValue(); }

    // True when it equals the main bundle's version.
    bool isCurrent() const;

    friend constexpr bool operator==(const BundleVersion&, const BundleVersion&) = default;
    friend constexpr std::strong_ordering operator<=>(const BundleVersion&, const BundleVersion&) = default;
};

} // namespace corvane

template <>
struct std::hash<corvane::BundleVersion> {
    std::size_t operator()(const corvane::BundleVersion& version) const noexcept
    {
        std::size_t seed = 0;
        for (const auto part : {version.major, version.minor, version.patch})
            seed ^= std::hash<std::int64_t>{}(part) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};
