#pragma once

#include "Platform/foundation/StringEnumeration.h"

#include <QtCore/QString>

#include <array>
#include <string_view>

namespace vellora {

struct ContentEncodingBackgroundCases {
    enum Case { black, white, transparent };
    static constexpr std::array<platform::RawValueCase<Case>, 3> rawValues{{{black, "black"}, {white, "white"}, {transparent, "transparent"}}};
    static constexpr std::string_view rawValueMismatch = "Raw value mismatch";
};
// What lies under a fitted frame where it does not cover the output.
class ContentEncodingBackground : public platform::StringEnumeration<ContentEncodingBackground, ContentEncodingBackgroundCases> {
public:
    using StringEnumeration::StringEnumeration;
    QString title() const;
};

} // namespace vellora
