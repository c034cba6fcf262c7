#pragma once

#include "Vellora/model/ContentEncodingVideoCodec.h"
#include "Platform/foundation/StringEnumeration.h"
#include "Platform/media/FileType.h"

#include <QtCore/QString>

#include <array>
#include <string_view>
#include <vector>

namespace vellora {

struct ContentEncodingVideoTypeCases {
    enum Case { mov, mp4, m4v };
    static constexpr std::array<platform::RawValueCase<Case>, 3> rawValues{{{mov, "mov"}, {mp4, "mp4"}, {m4v, "m4v"}}};
    static constexpr std::string_view rawValueMismatch = "Raw value mismatch";
};
// The container of an exported video.
class ContentEncodingVideoType : public platform::StringEnumeration<ContentEncodingVideoType, ContentEncodingVideoTypeCases> {
public:
    using StringEnumeration::StringEnumeration;
    platform::FileType fileType() const;
    QString fileExtension() const { return rawValue(); }
    QString title() const { return rawValue().toUpper(); }
    // The codecs the container takes, in case order: all for mov, no ProRes otherwise.
    std::vector<ContentEncodingVideoCodec> supportedCodecs() const;
};

} // namespace vellora
