#pragma once

#include "Platform/foundation/StringEnumeration.h"

#include <QtCore/QString>

#include <array>
#include <string_view>

namespace vellora {

struct ContentEncodingPreviewRangeCases {
    enum Case { full, start, middle, end };
    static constexpr std::array<platform::RawValueCase<Case>, 4> rawValues{{{full, "full"}, {start, "start"}, {middle, "middle"}, {end, "end"}}};
    static constexpr std::string_view rawValueMismatch = "Raw value mismatch";
};
// Which frames the preview movie covers: all, or a run at the start, in the
// middle or at the end.
class ContentEncodingPreviewRange : public platform::StringEnumeration<ContentEncodingPreviewRange, ContentEncodingPreviewRangeCases> {
public:
    using StringEnumeration::StringEnumeration;
    QString title() const;
};

} // namespace vellora
