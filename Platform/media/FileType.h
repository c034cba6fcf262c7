#pragma once

#include <string>

namespace platform {

// A media file type, named by its uniform type identifier.
struct FileType {
    std::string rawValue;

    static const FileType ac3;
    static const FileType amr;
    static const FileType dng;
    static const FileType threeGPP;
    static const FileType aifc;
    static const FileType aiff;
    static const FileType avci;
    static const FileType heic;
    static const FileType heif;
    static const FileType jpeg;
    static const FileType tiff;
    static const FileType wave;
    static const FileType threeGPP2;
    static const FileType mpeg4;
    static const FileType sunAU;
    static const FileType appleM4A;
    static const FileType appleM4V;
    static const FileType mpegLayer3;
    static const FileType enhancedAC3;
    static const FileType quickTimeMovie;
    static const FileType coreAudioFormat;

    bool operator==(const FileType&) const = default;
};

inline const FileType FileType::ac3{"public.ac3-audio"};
inline const FileType FileType::amr{"org.3gpp.adaptive-multi-rate-audio"};
inline const FileType FileType::dng{"com.adobe.raw-image"};
inline const FileType FileType::threeGPP{"public.3gpp"};
inline const FileType FileType::aifc{"public.aifc-audio"};
inline const FileType FileType::aiff{"public.aiff-audio"};
inline const FileType FileType::avci{"public.avci"};
inline const FileType FileType::heic{"public.heic"};
inline const FileType FileType::heif{"public.heif"};
inline const FileType FileType::jpeg{"public.jpeg"};
inline const FileType FileType::tiff{"public.tiff"};
inline const FileType FileType::wave{"com.microsoft.waveform-audio"};
inline const FileType FileType::threeGPP2{"public.3gpp2"};
inline const FileType FileType::mpeg4{"public.mpeg-4"};
inline const FileType FileType::sunAU{"public.au-audio"};
inline const FileType FileType::appleM4A{"com.apple.m4a-audio"};
inline const FileType FileType::appleM4V{"com.apple.m4v-video"};
inline const FileType FileType::mpegLayer3{"public.mp3"};
inline const FileType FileType::enhancedAC3{"public.enhanced-ac3-audio"};
inline const FileType FileType::quickTimeMovie{"com.apple.quicktime-movie"};
inline const FileType FileType::coreAudioFormat{"com.apple.coreaudio-format"};

} // namespace platform
