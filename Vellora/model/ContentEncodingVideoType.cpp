/*
 * Maps an export container to the platform's file type and picks the codecs it can hold.
 */
#include "Vellora/model/ContentEncodingVideoType.h"

namespace vellora {

platform::FileType ContentEncodingVideoType::fileType() const
{
    switch (*this) {
    case mov: return platform::FileType::quickTimeMovie;
    case mp4: return platform::FileType::mpeg4;
    case m4v: return platform::FileType::appleM4V;
    }
    // Reached only by a value outside the three cases, which all return above.
    return platform::FileType::quickTimeMovie;
}

std::vector<ContentEncodingVideoCodec> ContentEncodingVideoType::supportedCodecs() const
{
    std::vector<ContentEncodingVideoCodec> codecs;
    for (const ContentEncodingVideoCodec codec : ContentEncodingVideoCodec::allCases()) {
        // mov keeps all nine codecs; mp4 and m4v drop the five ProRes ones, leaving h264, hevc,
        // hevcWithAlpha and jpeg.
        if (*this == mov || !codec.isProRes())
            codecs.push_back(codec);
    }
    return codecs;
}

} // namespace vellora
