#include "Platform/imaging/internal/ImageLoader.h"

#include "Platform/imaging/ImagingRuntime.h"
#include "Platform/imaging/internal/ImagingFailure.h"
#include "Platform/imaging/internal/JpegFileDecoder.h"

#include <vips/vips8>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

using vips::VImage;

namespace platform {

namespace {

// Whether the bytes begin as a TIFF file does, in either byte order, the
// classic or the big form.
bool startsAsTiff(std::span<const std::uint8_t> head)
{
    static constexpr std::array<std::array<std::uint8_t, 4>, 4> signatures{{
        {'I', 'I', 42, 0}, {'M', 'M', 0, 42}, {'I', 'I', 43, 0}, {'M', 'M', 0, 43}}};
    return head.size() >= 4
        && std::any_of(signatures.begin(), signatures.end(),
            [head](const auto& signature) { return std::equal(signature.begin(), signature.end(), head.begin()); });
}

// `head` is the input's first bytes.
std::optional<std::string> acceptedNickname(const char* loaderTypeName, std::span<const std::uint8_t> head)
{
    const char* nickname = loaderTypeName ? vips_nickname_find(g_type_from_name(loaderTypeName)) : nullptr;
    if (nickname && ImagingRuntime::acceptsLoader(nickname))
        return std::string(nickname);
    // The TIFF loader knows a file by its directory, which writers put after
    // the pixels: cut short, the file goes to another loader or to none.
    if (startsAsTiff(head))
        ImagingFailure::record("the TIFF data is cut short or unreadable");
    else if (!loaderTypeName)
        ImagingFailure::recordLibraryError();
    else
        ImagingFailure::record(std::string("not an image format frames are read from (")
            + (nickname ? nickname : loaderTypeName) + ")");
    return std::nullopt;
}

// Runs the loader on the input `setInput` gives it.
template <typename SetInput>
std::optional<VImage> runUncached(const std::string& loader, SetInput setInput)
{
    VipsOperation* operation = vips_operation_new(loader.c_str());
    if (!operation) {
        ImagingFailure::recordLibraryError();
        return std::nullopt;
    }
    setInput(operation);
    g_object_set(operation, "access", VIPS_ACCESS_SEQUENTIAL, "fail_on", VIPS_FAIL_ON_TRUNCATED, nullptr);
    VipsImage* out = nullptr;
    if (vips_object_build(VIPS_OBJECT(operation)) == 0)
        g_object_get(operation, "out", &out, nullptr);
    vips_object_unref_outputs(VIPS_OBJECT(operation));
    g_object_unref(operation);
    if (!out) {
        ImagingFailure::recordLibraryError();
        return std::nullopt;
    }
    return VImage(out);
}

constexpr std::uint8_t jpegMarker = 0xff;
constexpr std::uint8_t jpegEndOfImage = 0xd9;
constexpr std::uint8_t jpegStartOfScan = 0xda;

// Where the picture's first scan begins, found by stepping from segment to
// segment with small reads (the segments before it carry their lengths);
// none when the file ends first.
std::optional<std::streamoff> firstScanOffset(std::ifstream& file, std::streamoff size)
{
    std::streamoff at = 2;
    std::uint8_t head[4];
    while (at + 4 <= size) {
        file.seekg(at);
        if (!file.read(reinterpret_cast<char*>(head), 4))
            return std::nullopt;
        if (head[0] == jpegMarker && head[1] == jpegStartOfScan)
            return at;
        if (head[0] != jpegMarker || head[1] == jpegMarker)
            ++at; // a stray or fill byte, which decoders skip
        else
            at += 2 + (std::streamoff{head[2]} << 8 | head[3]);
    }
    return std::nullopt;
}

// Whether the bytes from `from` to `to` hold the end marker, read a chunk at
// a time; a marker split between two chunks is found too.
bool holdsEndOfImage(std::ifstream& file, std::streamoff from, std::streamoff to)
{
    constexpr std::streamoff chunkSize = 1 << 16;
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(chunkSize) + 1);
    bool previousWasMarker = false;
    file.seekg(from);
    for (std::streamoff at = from; at < to; at += chunkSize) {
        const auto length = static_cast<std::size_t>(std::min(chunkSize, to - at));
        if (!file.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(length)))
            return false;
        for (std::size_t i = 0; i < length; ++i) {
            if (previousWasMarker && chunk[i] == jpegEndOfImage)
                return true;
            previousWasMarker = chunk[i] == jpegMarker;
        }
    }
    return false;
}

} // namespace

std::optional<std::string> ImageLoader::acceptedLoader(const std::filesystem::path& path)
{
    std::array<std::uint8_t, 4> head{};
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(head.data()), head.size());
    return acceptedNickname(vips_foreign_find_load(path.c_str()),
        std::span(head.data(), static_cast<std::size_t>(file.gcount())));
}

std::optional<std::string> ImageLoader::acceptedLoader(std::span<const std::uint8_t> bytes)
{
    return acceptedNickname(vips_foreign_find_load_buffer(bytes.data(), bytes.size()), bytes);
}

std::optional<std::string> ImageLoader::unreadableFileReason(const std::filesystem::path& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return std::string(std::strerror(errno));
    struct stat status {};
    const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    // The loaders take a file whose first bytes fail to read (an I/O error
    // of a network or FUSE mount) for one of no known format.
    std::array<std::uint8_t, 16> head{};
    const bool headRead = !regular || ::read(descriptor, head.data(), head.size()) >= 0;
    const int readError = errno;
    ::close(descriptor);
    if (!regular)
        return std::string("not a regular file");
    if (!headRead)
        return std::string(std::strerror(readError));
    return std::nullopt;
}

std::optional<VImage> ImageLoader::open(const std::string& loader, const std::filesystem::path& path, int shrink)
{
    const bool jpeg = loader == "jpegload";
    const auto header = runUncached(loader, [&](VipsOperation* operation) {
        g_object_set(operation, "filename", path.c_str(), nullptr);
        if (shrink > 1 && jpeg)
            g_object_set(operation, "shrink", shrink, nullptr);
    });
    if (!header && jpeg) {
        if (const std::string reason = JpegFileDecoder::headerFailure(path); !reason.empty())
            ImagingFailure::record(reason);
    }
    if (!header || !jpeg)
        return header;
    try {
        return JpegFileDecoder::decoded(path, *header, shrink);
    } catch (const vips::VError& error) {
        ImagingFailure::recordLibraryError(error);
        return std::nullopt;
    }
}

std::optional<VImage> ImageLoader::open(const std::string& loader, std::span<const std::uint8_t> bytes)
{
    return runUncached(loader, [bytes](VipsOperation* operation) {
        VipsBlob* blob = vips_blob_new(nullptr, bytes.data(), bytes.size());
        g_object_set(operation, "buffer", blob, nullptr);
        vips_area_unref(VIPS_AREA(blob));
    });
}

bool ImageLoader::jpegDataComplete(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : 0;
    if (size < 4)
        return false;
    // Scan data never holds the end marker, so the end must come after the
    // first scan begins; markers in the segments before it (an embedded
    // preview's end) do not count.
    const auto scanStart = firstScanOffset(file, size);
    if (!scanStart)
        return false;
    const std::streamoff scanData = *scanStart + 2;
    // Nearly every file ends with the marker, or with a little padding or a
    // short trailer after it: the last bytes decide without reading the rest.
    constexpr std::streamoff tailSize = 1 << 16;
    const std::streamoff tailStart = std::max(scanData, size - tailSize);
    if (holdsEndOfImage(file, tailStart, size))
        return true;
    // A long trailer (a movie after the picture, further pictures): look for
    // the end from the scan on, a chunk at a time, never the whole file at once.
    return tailStart > scanData && holdsEndOfImage(file, scanData, tailStart + 1);
}

std::optional<std::string> ImageLoader::cutShortJpegReason(const std::filesystem::path& path)
{
    if (jpegDataComplete(path))
        return std::nullopt;
    const std::string reason = JpegFileDecoder::dataFailure(path);
    return reason.empty() ? "the JPEG data is cut short" : reason;
}

bool ImageLoader::pngDataComplete(const std::filesystem::path& path)
{
    // The end chunk is empty: a zero length, then its type. Encoders write it
    // last; a few bytes a tool may append after it are allowed for.
    static constexpr std::array<char, 8> endChunk{0, 0, 0, 0, 'I', 'E', 'N', 'D'};
    constexpr std::streamoff tailSize = 1 << 16;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : 0;
    const std::streamoff tailStart = std::max<std::streamoff>(0, size - tailSize);
    std::vector<char> tail(static_cast<std::size_t>(size - tailStart));
    file.seekg(tailStart);
    if (!file.read(tail.data(), static_cast<std::streamsize>(tail.size())))
        return false;
    return std::search(tail.begin(), tail.end(), endChunk.begin(), endChunk.end()) != tail.end();
}

bool ImageLoader::refusedAsCutShortPng(const std::string& loader, const std::filesystem::path& path)
{
    if (loader != "pngload" || pngDataComplete(path))
        return false;
    ImagingFailure::record("the PNG data is cut short");
    return true;
}

int ImageLoader::decodeShrink(double sourcePixelsPerOutputPixel)
{
    int shrink = 1;
    while (shrink < 8 && 2 * shrink <= sourcePixelsPerOutputPixel + 1e-9)
        shrink *= 2;
    return shrink;
}

VImage ImageLoader::convertedToSrgb(const VImage& image, int depth)
{
    if (image.get_typeof(VIPS_META_ICC_NAME) == 0)
        return image;
    try {
        return image.icc_transform("srgb", VImage::option()->set("embedded", true)->set("depth", depth));
    } catch (const vips::VError&) {
        // A damaged profile: the values are read as if they were sRGB.
        return image;
    }
}

} // namespace platform
