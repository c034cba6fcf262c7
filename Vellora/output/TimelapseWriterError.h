/*
 * Defines the failures of the export jobs as plain enum cases paired with fixed texts. The cases
 * and the table sit in a struct of their own, which the error class passes to StringEnumeration as
 * a template argument.
 */
#pragma once

#include "Platform/foundation/StringEnumeration.h"

#include <QtCore/QString>

#include <array>

namespace vellora {

struct TimelapseWriterErrorCases {
    enum Case {
        imageLoadingFailed,
        readingLuminanceFailed,
        invalidVideoImageSize,
        invalidDestination,
        invalidTableFileURL,
        invalidTableFileData,
        invalidFramesFolderURL,
        invalidCoreImageContext,
        imageGenerationFailed,
        imageBitmapCreationFailed,
        imageDataCreationFailed,
        invalidVideoFileURL,
        invalidVideoSettings,
        writerCannotAddInput,
        invalidVideoWriterInput,
        invalidAdaptorQueue,
    };
    // The rows stand in the order of the enum, because lookups use the case's value as the index:
    // invalidDestination is 3 and finds row 3. A case added in the middle of the enum needs its
    // row at the same place and a larger array size, or later cases get the wrong text.
    static constexpr std::array<platform::RawValueCase<Case>, 16> rawValues{{
        {imageLoadingFailed, "Image loading failed"},
        {readingLuminanceFailed, "Reading luminance failed"},
        {invalidVideoImageSize, "Invalid video image size"},
        {invalidDestination, "Invalid destination"},
        {invalidTableFileURL, "Invalid table file url"},
        {invalidTableFileData, "Invalid table file data"},
        {invalidFramesFolderURL, "Invalid frames folder url"},
        {invalidCoreImageContext, "Invalid core image context"},
        {imageGenerationFailed, "Image generation failed"},
        {imageBitmapCreationFailed, "Image bitmap creation failed"},
        {imageDataCreationFailed, "Image data creation failed"},
        {invalidVideoFileURL, "Invalid video file url"},
        {invalidVideoSettings, "Invalid video settings"},
        {writerCannotAddInput, "Writer cannot add input"},
        {invalidVideoWriterInput, "Invalid video writer input"},
        {invalidAdaptorQueue, "Invalid adaptor queue"},
    }};
};

// The one error of the jobs that measure frames and write exports. Its
// description is its raw value, a fixed English text that is not translated.
class TimelapseWriterError : public platform::StringEnumeration<TimelapseWriterError, TimelapseWriterErrorCases> {
public:
    using StringEnumeration::StringEnumeration;

    // The raw value converts implicitly to QString on return.
    QString description() const { return rawValue(); }
};

} // namespace vellora
