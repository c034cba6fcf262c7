/*
 * Pairs codec cases with four-character strings and hands the table to StringEnumeration, the base
 * whose constructors VideoCodecType takes over.
 */
#pragma once

#include "Platform/foundation/StringEnumeration.h"

#include <array>

namespace platform {

struct VideoCodecTypeCases {
    enum Case {
        h264,
        hevc,
        hevcWithAlpha,
        jpeg,
        proRes422,
        proRes422LT,
        proRes422HQ,
        proRes422Proxy,
        proRes4444,
    };
    // The size is written out by hand: a tenth row does not compile until the 9 is raised.
    static constexpr std::array<RawValueCase<Case>, 9> rawValues{{
        {h264, "avc1"},
        {hevc, "hvc1"},
        {hevcWithAlpha, "muha"},
        {jpeg, "jpeg"},
        {proRes422, "apcn"},
        {proRes422LT, "apcs"},
        {proRes422HQ, "apch"},
        {proRes422Proxy, "apco"},
        {proRes4444, "ap4h"},
    }};
};

// A video codec of the asset writer, stored as its four-character code.
class VideoCodecType : public StringEnumeration<VideoCodecType, VideoCodecTypeCases> {
public:
    using StringEnumeration::StringEnumeration;
};

} // namespace platform
