/*
 * Maps each coded video codec to the platform's codec type and to a fixed title. The two switches
 * are separate, so a new codec needs a line in both.
 */
#include "Vellora/model/ContentEncodingVideoCodec.h"

namespace vellora {

platform::VideoCodecType ContentEncodingVideoCodec::codecType() const
{
    using platform::VideoCodecType;
    // Without a default label, a compiler that warns about unhandled enumerators can point out a
    // case left out.
    switch (*this) {
    case h264: return VideoCodecType::h264;
    case hevc: return VideoCodecType::hevc;
    case hevcWithAlpha: return VideoCodecType::hevcWithAlpha;
    case jpeg: return VideoCodecType::jpeg;
    case proRes422: return VideoCodecType::proRes422;
    case proRes422LT: return VideoCodecType::proRes422LT;
    case proRes422HQ: return VideoCodecType::proRes422HQ;
    case proRes422Proxy: return VideoCodecType::proRes422Proxy;
    case proRes4444: return VideoCodecType::proRes4444;
    }
    // Reached only by a value outside the cases; h264 is also what a new ContentEncoding starts
    // with.
    return VideoCodecType::h264;
}

QString ContentEncodingVideoCodec::title() const
{
    // These names are shown as they stand and do not pass through TextLocalizer.
    switch (*this) {
    case h264: return QStringLiteral("H264");
    case hevc: return QStringLiteral("HEVC");
    case hevcWithAlpha: return QStringLiteral("HEVC (alpha)");
    case jpeg: return QStringLiteral("JPEG");
    case proRes422: return QStringLiteral("ProRes 422");
    case proRes422LT: return QStringLiteral("ProRes 422 LT");
    case proRes422HQ: return QStringLiteral("ProRes 422 HQ");
    case proRes422Proxy: return QStringLiteral("ProRes 422 Proxy");
    case proRes4444: return QStringLiteral("ProRes 4444");
    }
    return {};
}

} // namespace vellora
