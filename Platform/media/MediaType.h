#pragma once

#include "Platform/foundation/StringEnumeration.h"

#include <array>

namespace platform {

struct MediaTypeCases {
    enum Case {
        video,
        audio,
    };
    static constexpr std::array<RawValueCase<Case>, 2> rawValues{{
        {video, "vide"},
        {audio, "soun"},
    }};
};

// The kind of data a track or writer input carries, stored as its four-character code.
class MediaType : public StringEnumeration<MediaType, MediaTypeCases> {
public:
    using StringEnumeration::StringEnumeration;
};

} // namespace platform
