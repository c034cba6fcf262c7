#pragma once

#include "Platform/foundation/Rect.h"
#include "Platform/media/AssetWriter.h"
#include "Platform/media/AssetWriterInput.h"
#include "Platform/media/AssetWriterInputPixelBufferAdaptor.h"
#include "Platform/media/FileType.h"
#include "Platform/media/MultiArray.h"
#include "Platform/media/PixelBuffer.h"
#include "Platform/media/PixelBufferPool.h"
#include "Platform/media/VideoCodecType.h"
#include "Platform/media/VideoSettings.h"

#include <QtCore/QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

// Helpers used when a video file is written: file-name extensions of the media
// file types and the known video and audio extensions, the list of video
// codecs, the video writer input and its settings test, pixel-buffer access
// and creation, and multi-arrays.
namespace corvane {

// The extension without the dot ("mov", "jpg", "tif").
QString pathExtension(const platform::FileType& fileType);

// The known values of a type: 20 media file types (all but the Core Audio
// format) or the 5 video codecs, in their fixed order.
template <typename Type>
const std::vector<Type>& allValues();
template <>
const std::vector<platform::FileType>& allValues<platform::FileType>();
template <>
const std::vector<platform::VideoCodecType>& allValues<platform::VideoCodecType>();

// The position in `allValues`; 0 when absent.
std::size_t index(const platform::FileType& fileType);
std::size_t index(const platform::VideoCodecType& codecType);

const std::vector<QString>& videoExtensions();
const std::vector<QString>& audioExtensions();

// A video input with these output settings (none: the input cannot be added
// to a writer, which encodes every frame it is given).
std::shared_ptr<platform::AssetWriterInput> makeVideoWriterInput(const std::optional<platform::VideoSettings>& videoSettings);
bool canApply(const platform::AssetWriter& writer, const std::optional<platform::VideoSettings>& videoSettings);

int width(const platform::PixelBuffer& buffer);
int height(const platform::PixelBuffer& buffer);
platform::Rect rect(const platform::PixelBuffer& buffer);
std::uint8_t* baseAddress(platform::PixelBuffer& buffer);
std::size_t bytesPerRow(const platform::PixelBuffer& buffer);
void lockBaseAddress(const platform::PixelBuffer& buffer, platform::PixelBufferLockFlags flags);
void unlockBaseAddress(const platform::PixelBuffer& buffer, platform::PixelBufferLockFlags flags);
// A buffer from the pool; none when it cannot make one.
std::shared_ptr<platform::PixelBuffer> createBuffer(platform::PixelBufferPool& pool);
// A buffer from the adaptor's pool; none before the writer has started writing.
std::shared_ptr<platform::PixelBuffer> createBufferFromPool(const platform::AssetWriterInputPixelBufferAdaptor& adaptor);

// Throw std::invalid_argument when the array cannot be made.
platform::MultiArray multiArrayWithDoubleShape(const std::vector<std::int64_t>& shape);
platform::MultiArray multiArrayWithFloat32Shape(const std::vector<std::int64_t>& shape);
// The strides of dimensions at, at + 1 and at + 2.
std::tuple<std::int64_t, std::int64_t, std::int64_t> stridesTriplet(const platform::MultiArray& array, std::size_t at);

} // namespace corvane
