/*
 * Defines the coded table type, which has csv as its single case. It stays an enumeration so that
 * it is coded by name like the other export types.
 */
#pragma once

#include "Platform/foundation/StringEnumeration.h"

#include <QtCore/QString>

#include <array>
#include <string_view>

namespace vellora {

struct ContentEncodingTableTypeCases {
    enum Case { csv };
    static constexpr std::array<platform::RawValueCase<Case>, 1> rawValues{{{csv, "csv"}}};
    static constexpr std::string_view rawValueMismatch = "Raw value mismatch";
};
// The format of the luminance table.
class ContentEncodingTableType : public platform::StringEnumeration<ContentEncodingTableType, ContentEncodingTableTypeCases> {
public:
    using StringEnumeration::StringEnumeration;
    // Derived from the coded name, so "csv" shows as "CSV" without a localized text.
    QString title() const { return rawValue().toUpper(); }
};

} // namespace vellora
