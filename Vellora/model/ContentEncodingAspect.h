#pragma once

#include "Platform/foundation/StringEnumeration.h"

#include <QtCore/QString>

#include <array>
#include <string_view>

namespace vellora {

struct ContentEncodingAspectCases {
    enum Case { fill, fit };
    static constexpr std::array<platform::RawValueCase<Case>, 2> rawValues{{{fill, "fill"}, {fit, "fit"}}};
    static constexpr std::string_view rawValueMismatch = "Raw value mismatch";
};
// How a frame is fitted into the output size: fill covers it all (the overflow
// is cut), fit lies wholly inside it.
class ContentEncodingAspect : public platform::StringEnumeration<ContentEncodingAspect, ContentEncodingAspectCases> {
public:
    using StringEnumeration::StringEnumeration;
    QString title() const;
};

} // namespace vellora
