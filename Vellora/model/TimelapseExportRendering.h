#pragma once

#include "Platform/foundation/StringEnumeration.h"

#include <QtCore/QString>

#include <array>

namespace vellora {

struct TimelapseExportRenderingCases {
    enum Case { gpu, cpu };
    static constexpr std::array<platform::RawValueCase<Case>, 2> rawValues{{{gpu, "gpu"}, {cpu, "cpu"}}};
};
// The renderer of an export; both render on the processor here.
class TimelapseExportRendering : public platform::StringEnumeration<TimelapseExportRendering, TimelapseExportRenderingCases> {
public:
    using StringEnumeration::StringEnumeration;
    // "GPU" or "CPU" in every language.
    QString localizedDescription() const { return rawValue().toUpper(); }
};

} // namespace vellora
