#pragma once

#include "Platform/foundation/StringEnumeration.h"

#include <QtCore/QString>

#include <array>

namespace vellora {

struct TimelapseExportContentCases {
    enum Case { tables, images, video };
    static constexpr std::array<platform::RawValueCase<Case>, 3> rawValues{{{tables, "tables"}, {images, "images"}, {video, "video"}}};
};
// The kind of output an export writes.
class TimelapseExportContent : public platform::StringEnumeration<TimelapseExportContent, TimelapseExportContentCases> {
public:
    using StringEnumeration::StringEnumeration;
    // The base name used when none is given: "tables", "frames", "video".
    QString defaultFilename() const;
    QString localizedDescription() const;
};

} // namespace vellora
