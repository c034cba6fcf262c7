#pragma once

#include "Platform/foundation/StringEnumeration.h"

#include <array>
#include <optional>
#include <string_view>

namespace vellora {

struct DocumentContentSectionCases {
    // `export` is a C++ keyword, hence the underscore.
    enum Case { frames, transforms, adjustments, blending, preview, export_ };
    // In section order. Two raw values differ from their case names.
    static constexpr std::array<platform::RawValueCase<Case>, 6> rawValues{{
        {frames, "importer"},
        {transforms, "transforms"},
        {adjustments, "adjustments"},
        {blending, "blending"},
        {preview, "speed"},
        {export_, "export"},
    }};
    static constexpr std::string_view rawValueMismatch = "Raw value mismatch";
};

// The sections a document window leads through, in their order. Stored (with
// the window's state) as a single string, its raw value; decoding any other
// string fails with "Raw value mismatch".
class DocumentContentSection : public platform::StringEnumeration<DocumentContentSection, DocumentContentSectionCases> {
public:
    using StringEnumeration::StringEnumeration;

    // None before the first and after the last section.
    std::optional<DocumentContentSection> previous() const;
    std::optional<DocumentContentSection> next() const;
};

} // namespace vellora
