#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vellora {

// The one error of the jobs that measure frames and write exports. Its
// description is its raw value, a fixed English text; `reason` adds what is
// known about this occurrence (which frame, what the image library said) and
// does not take part in equality.
class TimelapseWriterError : public std::runtime_error {
public:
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

    struct RawValueCase {
        Case value;
        std::string_view rawValue;
    };
    static constexpr std::array<RawValueCase, 16> rawValues{{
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

    TimelapseWriterError(Case value, std::string reason = {});

    Case value() const { return errorCase; }
    std::string_view rawValue() const;
    // Exact, case-sensitive.
    static std::optional<TimelapseWriterError> fromRawValue(std::string_view rawValue);

    // The raw value, as shown to the user.
    std::string description() const { return std::string(rawValue()); }
    const std::string& reason() const { return detail; }

    bool operator==(const TimelapseWriterError& other) const { return errorCase == other.errorCase; }

private:
    Case errorCase;
    std::string detail;
};

} // namespace vellora

template <>
struct std::hash<vellora::TimelapseWriterError> {
    std::size_t operator()(const vellora::TimelapseWriterError& error) const noexcept
    {
        return std::hash<std::string_view>{}(error.rawValue());
    }
};
