/*
 * Ties the export codecs to raw strings and tells the ProRes family apart by the prefix of that
 * string.
 */
#pragma once

#include "Platform/media/VideoCodecType.h"
#include "Platform/foundation/StringEnumeration.h"

#include <QtCore/QString>

#include <array>
#include <string_view>

namespace vellora {

// A new case needs its own row and a higher array length; a tenth row with the length left at 9
// does not compile.
struct ContentEncodingVideoCodecCases {
    enum Case { h264, hevc, hevcWithAlpha, jpeg, proRes422, proRes422LT, proRes422HQ, proRes422Proxy, proRes4444 };
    static constexpr std::array<platform::RawValueCase<Case>, 9> rawValues{{
        {h264, "h264"},
        {hevc, "hevc"},
        {hevcWithAlpha, "hevc_with_alpha"},
        {jpeg, "jpeg"},
        {proRes422, "pro_res_422"},
        {proRes422LT, "pro_res_422_lt"},
        {proRes422HQ, "pro_res_422_hq"},
        {proRes422Proxy, "pro_res_422_proxy"},
        {proRes4444, "pro_res_4444"},
    }};
    static constexpr std::string_view rawValueMismatch = "Raw value mismatch";
};
// The codec of an exported video.
class ContentEncodingVideoCodec : public platform::StringEnumeration<ContentEncodingVideoCodec, ContentEncodingVideoCodecCases> {
public:
    using StringEnumeration::StringEnumeration;
    // "pro_res_422_lt" gives true, "hevc_with_alpha" false. A ProRes case whose raw value lacks
    // this prefix would be offered for mp4 and m4v by ContentEncodingVideoType::supportedCodecs.
    bool isProRes() const { return rawText().starts_with("pro_res"); }
    platform::VideoCodecType codecType() const;
    QString title() const;
};

} // namespace vellora
