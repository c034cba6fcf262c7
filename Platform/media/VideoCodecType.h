#pragma once

#include <string>

namespace platform {

// A video codec of the asset writer, named by its four-character code.
struct VideoCodecType {
    std::string rawValue;

    static const VideoCodecType h264;
    static const VideoCodecType hevc;
    static const VideoCodecType hevcWithAlpha;
    static const VideoCodecType jpeg;
    static const VideoCodecType proRes422;
    static const VideoCodecType proRes422LT;
    static const VideoCodecType proRes422HQ;
    static const VideoCodecType proRes422Proxy;
    static const VideoCodecType proRes4444;

    bool operator==(const VideoCodecType&) const = default;
};

inline const VideoCodecType VideoCodecType::h264{"avc1"};
inline const VideoCodecType VideoCodecType::hevc{"hvc1"};
inline const VideoCodecType VideoCodecType::hevcWithAlpha{"muha"};
inline const VideoCodecType VideoCodecType::jpeg{"jpeg"};
inline const VideoCodecType VideoCodecType::proRes422{"apcn"};
inline const VideoCodecType VideoCodecType::proRes422LT{"apcs"};
inline const VideoCodecType VideoCodecType::proRes422HQ{"apch"};
inline const VideoCodecType VideoCodecType::proRes422Proxy{"apco"};
inline const VideoCodecType VideoCodecType::proRes4444{"ap4h"};

} // namespace platform
