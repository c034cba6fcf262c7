/*
 * Lists media file types and ties each one to its uniform type identifier string. The cases and
 * their table are handed together to StringEnumeration as a template argument, and FileType takes
 * its constructors from there without adding anything of its own.
 */
#pragma once

#include "Platform/foundation/StringEnumeration.h"

#include <array>

namespace platform {

struct FileTypeCases {
    enum Case {
        ac3,
        amr,
        dng,
        threeGPP,
        aifc,
        aiff,
        avci,
        heic,
        heif,
        jpeg,
        tiff,
        wave,
        threeGPP2,
        mpeg4,
        sunAU,
        appleM4A,
        appleM4V,
        mpegLayer3,
        enhancedAC3,
        quickTimeMovie,
        coreAudioFormat,
    };
    // Each case above has one entry here, in the same order. The size is written out, so raise it
    // together with a new entry: too many entries do not compile, and too few leave a
    // value-initialized one at the end.
    static constexpr std::array<RawValueCase<Case>, 21> rawValues{{
        {ac3, "public.ac3-audio"},
        {amr, "org.3gpp.adaptive-multi-rate-audio"},
        {dng, "com.adobe.raw-image"},
        {threeGPP, "public.3gpp"},
        {aifc, "public.aifc-audio"},
        {aiff, "public.aiff-audio"},
        {avci, "public.avci"},
        {heic, "public.heic"},
        {heif, "public.heif"},
        {jpeg, "public.jpeg"},
        {tiff, "public.tiff"},
        {wave, "com.microsoft.waveform-audio"},
        {threeGPP2, "public.3gpp2"},
        {mpeg4, "public.mpeg-4"},
        {sunAU, "public.au-audio"},
        {appleM4A, "com.apple.m4a-audio"},
        {appleM4V, "com.apple.m4v-video"},
        {mpegLayer3, "public.mp3"},
        {enhancedAC3, "public.enhanced-ac3-audio"},
        {quickTimeMovie, "com.apple.quicktime-movie"},
        {coreAudioFormat, "com.apple.coreaudio-format"},
    }};
};

// A media file type, stored as its uniform type identifier.
class FileType : public StringEnumeration<FileType, FileTypeCases> {
public:
    using StringEnumeration::StringEnumeration;
};

} // namespace platform
