/*
 * Gathers lookup tables and thin wrappers used around writing media files. One table pairs file
 * types with extensions; the extension lookup reads it directly, and the list of known file types
 * is derived from it, so a type's row also decides its index. The lists are built on first use and
 * returned by reference, so callers share one copy. The buffer, writer and array functions mostly
 * forward to the platform objects and keep no state of their own.
 */
#include "Corvane/graphics/MediaTypeExtensions.h"

#include "Platform/media/MediaType.h"

#include <QtCore/QtGlobal>

#include <algorithm>
#include <utility>

namespace corvane {

using platform::FileType;
using platform::VideoCodecType;

namespace {

// In the order the extension lookup tests them, which is also the order of
// `allValues`.
const std::vector<std::pair<FileType, const char*>>& extensionTable()
{
    // A function-local static is initialized once, on first use, even when several threads arrive
    // together. Inserting or moving a row shifts the indices of the file types after it.
    static const std::vector<std::pair<FileType, const char*>> table{
        {FileType::ac3, "ac3"},
        {FileType::amr, "amr"},
        {FileType::dng, "dng"},
        {FileType::threeGPP, "3gp"},
        {FileType::aifc, "aifc"},
        {FileType::aiff, "aiff"},
        {FileType::avci, "avci"},
        {FileType::heic, "heic"},
        {FileType::heif, "heif"},
        {FileType::jpeg, "jpg"},
        {FileType::tiff, "tif"},
        {FileType::wave, "wav"},
        {FileType::threeGPP2, "3g2"},
        {FileType::mpeg4, "mp4"},
        {FileType::sunAU, "au"},
        {FileType::appleM4A, "m4a"},
        {FileType::appleM4V, "m4v"},
        {FileType::mpegLayer3, "mp3"},
        {FileType::enhancedAC3, "eac3"},
        {FileType::quickTimeMovie, "mov"},
        {FileType::coreAudioFormat, "caf"},
    };
    return table;
}

template <typename Type>
std::size_t positionIn(const std::vector<Type>& values, const Type& value)
{
    const auto found = std::find(values.begin(), values.end(), value);
    // A miss and a match on the first element both give 0, so the result alone cannot show that a
    // value is absent.
    return found == values.end() ? 0 : static_cast<std::size_t>(found - values.begin());
}

} // namespace

// A new file type needs a row in extensionTable before it is passed here, since running past the
// loop is undefined behaviour through Q_UNREACHABLE.
QString pathExtension(const FileType& fileType)
{
    for (const auto& [type, extension] : extensionTable()) {
        if (type == fileType)
            return QString::fromLatin1(extension);
    }
    // The table holds every file type.
    Q_UNREACHABLE();
    return {};
}

template <>
const std::vector<FileType>& allValues<FileType>()
{
    static const std::vector<FileType> values = [] {
        std::vector<FileType> known;
        for (const auto& [type, extension] : extensionTable()) {
            // This type has a row so that pathExtension can find it, but it is left out of the
            // list: 21 rows give 20 values. Its index is therefore 0, the same as that of ac3.
            if (type != FileType::coreAudioFormat)
                known.push_back(type);
        }
        return known;
    }();
    return values;
}

template <>
const std::vector<VideoCodecType>& allValues<VideoCodecType>()
{
    // The order here sets the codec indices: h264 is 0 and proRes4444 is 4.
    static const std::vector<VideoCodecType> values{
        VideoCodecType::h264, VideoCodecType::hevc, VideoCodecType::jpeg, VideoCodecType::proRes422, VideoCodecType::proRes4444,
    };
    return values;
}

std::size_t index(const FileType& fileType) { return positionIn(allValues<FileType>(), fileType); }
std::size_t index(const VideoCodecType& codecType) { return positionIn(allValues<VideoCodecType>(), codecType); }

const std::vector<QString>& videoExtensions()
{
    // Kept by hand, apart from extensionTable, so a row added there does not appear here. Entries
    // are lower case without a dot, and a plain QString comparison is case-sensitive, so a
    // candidate has to be in that form to match.
    static const std::vector<QString> extensions{
        QStringLiteral("mov"), QStringLiteral("qt"),   QStringLiteral("mp4"),  QStringLiteral("m4v"),
        QStringLiteral("3g"),  QStringLiteral("3g2"),  QStringLiteral("3gp2"), QStringLiteral("3gpp"),
        QStringLiteral("sdv"), QStringLiteral("4k"),   QStringLiteral("hevc"),
    };
    return extensions;
}

const std::vector<QString>& audioExtensions()
{
    static const std::vector<QString> extensions{
        QStringLiteral("au"),  QStringLiteral("snd"), QStringLiteral("mp3"),  QStringLiteral("ac3"),  QStringLiteral("amr"),
        QStringLiteral("wav"), QStringLiteral("wave"), QStringLiteral("bwf"), QStringLiteral("m4a"),  QStringLiteral("caf"),
        QStringLiteral("aif"), QStringLiteral("aiff"), QStringLiteral("aifc"), QStringLiteral("cdda"),
    };
    return extensions;
}

std::shared_ptr<platform::AssetWriterInput> makeVideoWriterInput(const std::optional<platform::VideoSettings>& videoSettings)
{
    return std::make_shared<platform::AssetWriterInput>(platform::MediaType::video, videoSettings);
}

bool canApply(const platform::AssetWriter& writer, const std::optional<platform::VideoSettings>& videoSettings)
{
    // Asks about the same media type that makeVideoWriterInput gives its inputs, so the answer
    // applies to an input built from these settings.
    return writer.canApplyOutputSettings(videoSettings, platform::MediaType::video);
}

int width(const platform::PixelBuffer& buffer) { return buffer.width(); }
int height(const platform::PixelBuffer& buffer) { return buffer.height(); }

platform::Rect rect(const platform::PixelBuffer& buffer)
{
    // The origin is fixed at 0, 0 and the integer sizes are widened to double.
    return {0, 0, static_cast<double>(buffer.width()), static_cast<double>(buffer.height())};
}

std::uint8_t* baseAddress(platform::PixelBuffer& buffer) { return buffer.baseAddress(); }
std::size_t bytesPerRow(const platform::PixelBuffer& buffer) { return buffer.bytesPerRow(); }

void lockBaseAddress(const platform::PixelBuffer& buffer, platform::PixelBufferLockFlags flags)
{
    // Only forwards the call, with no guard object: pairing each lock with an unlock is left to
    // the caller.
    buffer.lockBaseAddress(flags);
}

void unlockBaseAddress(const platform::PixelBuffer& buffer, platform::PixelBufferLockFlags flags)
{
    buffer.unlockBaseAddress(flags);
}

std::shared_ptr<platform::PixelBuffer> createBuffer(platform::PixelBufferPool& pool)
{
    return pool.createPixelBuffer();
}

std::shared_ptr<platform::PixelBuffer> createBufferFromPool(const platform::AssetWriterInputPixelBufferAdaptor& adaptor)
{
    // The pool is fetched on each call, not cached, so a pool that appears later is picked up;
    // until then the result is null.
    const auto pool = adaptor.pixelBufferPool();
    return pool ? pool->createPixelBuffer() : nullptr;
}

platform::MultiArray multiArrayWithDoubleShape(const std::vector<std::int64_t>& shape)
{
    // The element type is the only difference from the float32 variant; code that reads the data
    // through a raw pointer must use the matching width.
    return platform::MultiArray(shape, platform::MultiArrayDataType::float64);
}

platform::MultiArray multiArrayWithFloat32Shape(const std::vector<std::int64_t>& shape)
{
    return platform::MultiArray(shape, platform::MultiArrayDataType::float32);
}

std::tuple<std::int64_t, std::int64_t, std::int64_t> stridesTriplet(const platform::MultiArray& array, std::size_t at)
{
    const auto& strides = array.strides();
    // All three indices must exist, so an array of three dimensions accepts only 0 for at. With
    // strides {12, 4, 1}, that gives (12, 4, 1).
    return {strides.at(at), strides.at(at + 1), strides.at(at + 2)};
}

} // namespace corvane
