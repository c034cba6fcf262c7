#pragma once

#include "Corvane/foundation/coding/JsonCoding.h"

#include <QtCore/QString>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>

namespace vellora {

// The sections a document window leads through, in their order. Stored (with
// the window's state) by raw value: "importer", "transforms", "adjustments",
// "blending", "speed", "export".
class DocumentContentSection {
public:
    // `export` is a C++ keyword, hence the underscore.
    enum Case { frames, transforms, adjustments, blending, preview, export_ };

    // Thrown when a stored section names none of the raw values.
    class DecodingErrors : public std::runtime_error {
    public:
        enum Case { rawValueMismatch };
        explicit DecodingErrors(Case value);
        Case value() const { return errorCase; }
        // "Raw value mismatch".
        QString rawValue() const;
        bool operator==(const DecodingErrors& other) const { return errorCase == other.errorCase; }

    private:
        Case errorCase;
    };

    constexpr DocumentContentSection(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    static constexpr std::array<Case, 6> allCases() { return {frames, transforms, adjustments, blending, preview, export_}; }
    QString rawValue() const;
    // Exact, case-sensitive.
    static std::optional<DocumentContentSection> fromRawValue(const QString& rawValue);

    // None before the first and after the last section.
    std::optional<DocumentContentSection> previous() const;
    std::optional<DocumentContentSection> next() const;

private:
    Case value_;
};

} // namespace vellora

template <>
struct std::hash<vellora::DocumentContentSection> {
    std::size_t operator()(vellora::DocumentContentSection section) const noexcept { return qHash(section.rawValue()); }
};

namespace corvane {

// A single string; a string that is no raw value throws DecodingErrors::rawValueMismatch.
template <>
struct JsonCoding<vellora::DocumentContentSection> {
    static Json encode(const vellora::DocumentContentSection& section, const CodingPath& path)
    {
        return JsonCoding<QString>::encode(section.rawValue(), path);
    }
    static vellora::DocumentContentSection decode(const Json& json, const CodingPath& path)
    {
        const auto section = vellora::DocumentContentSection::fromRawValue(JsonCoding<QString>::decode(json, path));
        if (!section)
            throw vellora::DocumentContentSection::DecodingErrors(vellora::DocumentContentSection::DecodingErrors::rawValueMismatch);
        return *section;
    }
};

} // namespace corvane
