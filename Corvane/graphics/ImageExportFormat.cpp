/*
 * Maps an export format to its file extension, display name and type identifier, and finds a
 * format from a number or an extension. The extension and the display name can differ, but
 * fromPathExtension accepts both spellings.
 */
#include "Corvane/graphics/ImageExportFormat.h"

namespace corvane {

std::optional<ImageExportFormat> ImageExportFormat::fromRawValue(int rawValue)
{
    for (const Case format : allCases()) {
        // Compares as integers, so 2 gives jpg and 0, which no case uses, gives nullopt.
        if (format == rawValue)
            return format;
    }
    return std::nullopt;
}

std::optional<ImageExportFormat> ImageExportFormat::fromPathExtension(const QString& pathExtension)
{
    // Lowered once so that the comparisons below can be exact. A leading dot is not removed: "PNG"
    // matches, ".png" does not.
    const QString extension = pathExtension.toLower();
    if (extension == u"png")
        return png;
    if (extension == u"jpg" || extension == u"jpeg")
        return jpg;
    if (extension == u"tiff" || extension == u"tif")
        return tiff;
    if (extension == u"heic" || extension == u"heif")
        return heic;
    return std::nullopt;
}

QString ImageExportFormat::pathExtension() const
{
    switch (value_) {
    case png: return QStringLiteral("png");
    case jpg: return QStringLiteral("jpg");
    case tiff: return QStringLiteral("tiff");
    case heic: return QStringLiteral("heic");
    }
    // The switch covers every enumerator, so this is reached only with a value outside the
    // enumeration.
    Q_UNREACHABLE();
    return {};
}

QString ImageExportFormat::displayName() const
{
    switch (value_) {
    case png: return QStringLiteral("png");
    case jpg: return QStringLiteral("jpeg");
    case tiff: return QStringLiteral("tiff");
    case heic: return QStringLiteral("heif");
    }
    Q_UNREACHABLE();
    return {};
}

QString ImageExportFormat::cgType() const
{
    switch (value_) {
    case png: return QStringLiteral("public.png");
    // The identifier is spelled "jpeg" although the extension is "jpg"; ImageEncoding passes this
    // text to the image destination.
    case jpg: return QStringLiteral("public.jpeg");
    case tiff: return QStringLiteral("public.tiff");
    case heic: return QStringLiteral("public.heic");
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace corvane
