/*
 * Reads images, thumbnails and metadata from local files or from bytes in memory. Each public pair
 * of overloads leads to one template, which opens an ImageSource through the source overload for
 * its input and takes the entry at index 0. named finds a bundled file and continues as bytes,
 * while the size functions work from metadata without asking for the decoded image. A failed step
 * gives nullopt, which is passed on to the caller.
 */
#include "Corvane/graphics/ImageReading.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/URLPath.h"
#include "Platform/imaging/ImageSource.h"

#include <QtCore/QFile>

#include <any>
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace corvane {

using platform::Image;
using platform::ImageProperties;
using platform::ImageSource;
using platform::ImageSourceOptions;

platform::Size size(const Image& image)
{
    return {static_cast<double>(image.width()), static_cast<double>(image.height())};
}

platform::Rect rect(const Image& image)
{
    return {platform::Point::zero(), size(image)};
}

namespace images {

namespace {

std::optional<ImageSource> source(const QUrl& url, const std::optional<ImageSourceOptions>& options)
{
    // Only file URLs pass; a web or qrc address gives nullopt. named therefore reads resources
    // itself and hands over their bytes.
    if (!url.isLocalFile())
        return std::nullopt;
    return ImageSource::create(platform::filePath(url), options);
}

std::optional<ImageSource> source(const QByteArray& data, const std::optional<ImageSourceOptions>& options)
{
    // Copies the bytes into a vector, so the source is given its own data and not a view of the
    // QByteArray.
    return ImageSource::create(std::vector<std::uint8_t>(data.begin(), data.end()), options);
}

template <typename Input>
std::optional<Image> wholeImage(const Input& input)
{
    ImageSourceOptions options;
    // Lets the source deliver floating-point pixels where the image has them.
    options.shouldAllowFloat = true;
    const auto opened = source(input, options);
    return opened ? opened->image(0) : std::nullopt;
}

template <typename Input>
std::optional<Image> thumbnailOf(const Input& input, const std::optional<ImageSourceOptions>& options)
{
    // The caller's options apply to making the thumbnail, not to opening the source; without any,
    // default options are used.
    const auto opened = source(input, std::nullopt);
    return opened ? opened->thumbnail(0, options.value_or(ImageSourceOptions{})) : std::nullopt;
}

template <typename Input>
std::optional<ImageProperties> metadataOf(const Input& input)
{
    ImageSourceOptions options;
    // Caching is turned off both for opening and for reading the properties, since only the
    // metadata is wanted.
    options.shouldCache = false;
    const auto opened = source(input, options);
    return opened ? opened->properties(0, options) : std::nullopt;
}

std::optional<std::int64_t> integerValue(const ImageProperties& properties, const char* key)
{
    const auto found = properties.find(key);
    if (found == properties.end())
        return std::nullopt;
    // any_cast matches the exact stored type, so both integer types are tried. The pointer form
    // gives null on a mismatch instead of throwing; a number stored as a double therefore counts
    // as absent.
    if (const auto* value = std::any_cast<std::int64_t>(&found->second))
        return *value;
    if (const auto* value = std::any_cast<int>(&found->second))
        return *value;
    return std::nullopt;
}

} // namespace

std::optional<Image> named(const QString& name)
{
    // The order decides which file wins: with both a png and a jpg of the same name, the png is
    // used.
    static constexpr std::array extensions{"png", "jpg", "jpeg", "tiff", "tif", "heic"};
    const platform::Bundle bundle = platform::Bundle::main();
    for (const char* extension : extensions) {
        const auto url = bundle.urlForResource(name, QString::fromLatin1(extension));
        if (!url)
            continue;
        // QFile opens Qt resources by a path starting with a colon, so "qrc:/a.png" becomes
        // ":/a.png".
        QFile file(url->scheme() == u"qrc" ? u':' + url->path() : url->toLocalFile());
        // A file that cannot be opened moves on to the next extension, but the first one that
        // opens settles the result, even if its bytes do not decode.
        if (file.open(QIODevice::ReadOnly))
            return image(file.readAll());
    }
    return std::nullopt;
}

std::optional<Image> image(const QUrl& url)
{
    return wholeImage(url);
}

std::optional<Image> image(const QByteArray& data)
{
    return wholeImage(data);
}

std::optional<Image> thumbnail(const QByteArray& data, const std::optional<ImageSourceOptions>& options)
{
    return thumbnailOf(data, options);
}

std::optional<Image> thumbnail(const QUrl& url, const std::optional<ImageSourceOptions>& options)
{
    return thumbnailOf(url, options);
}

std::optional<ImageProperties> metadata(const QUrl& url)
{
    return metadataOf(url);
}

std::optional<ImageProperties> metadata(const QByteArray& data)
{
    return metadataOf(data);
}

std::optional<platform::Size> imageSize(const std::optional<ImageProperties>& properties)
{
    // Empty properties count as missing. orientedImageSize relies on this check when it
    // dereferences the properties after a size was found.
    if (!properties || properties->empty())
        return std::nullopt;
    const auto width = integerValue(*properties, platform::imagePropertyKey::pixelWidth);
    if (!width)
        return std::nullopt;
    const auto height = integerValue(*properties, platform::imagePropertyKey::pixelHeight);
    if (!height)
        return std::nullopt;
    return platform::Size{static_cast<double>(*width), static_cast<double>(*height)};
}

std::optional<platform::Size> imageSize(const QUrl& url)
{
    return imageSize(metadata(url));
}

std::optional<platform::Size> imageSize(const QByteArray& data)
{
    return imageSize(metadata(data));
}

std::optional<platform::Size> orientedImageSize(const std::optional<ImageProperties>& properties)
{
    const auto pixelSize = imageSize(properties);
    if (!pixelSize)
        return std::nullopt;
    // A missing orientation becomes 0, which is outside the range below and leaves the size as
    // stored.
    const auto orientation = integerValue(*properties, platform::imagePropertyKey::orientation).value_or(0);
    // EXIF values 5 to 8 include a quarter turn, so width and height swap: 4000 x 3000 with
    // orientation 6 is shown as 3000 x 4000. Values 1 to 4 only mirror or turn by 180 degrees and
    // keep the size.
    const bool quarterTurn = orientation >= 5 && orientation <= 8;
    return quarterTurn ? platform::Size{pixelSize->height, pixelSize->width} : *pixelSize;
}

std::optional<platform::Size> orientedImageSize(const QUrl& url)
{
    return orientedImageSize(metadata(url));
}

std::optional<platform::Size> orientedImageSize(const QByteArray& data)
{
    return orientedImageSize(metadata(data));
}

} // namespace images

} // namespace corvane
