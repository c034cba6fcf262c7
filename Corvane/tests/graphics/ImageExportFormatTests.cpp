/*
 * Pins the fixed tables behind the export formats and the bitmap file types: raw values,
 * extensions, display names and type identifiers. Both types read a path extension without regard
 * to case, but they accept different sets, so each has its own table. An unknown extension or
 * number gives an empty optional.
 */
#include "Corvane/graphics/BitmapFileType.h"
#include "Corvane/graphics/ImageExportFormat.h"

#include <gtest/gtest.h>

#include <unordered_set>

using corvane::BitmapFileType;
using corvane::ImageExportFormat;

namespace {

TEST(ImageExportFormatTest, CasesCarryTheirValuesNamesAndTypes)
{
    // Rows follow the order of allCases, since the loop compares them by index. The display name
    // differs from the extension in two rows: jpg shows as jpeg and heic as heif.
    const struct {
        ImageExportFormat format;
        int rawValue;
        const char* pathExtension;
        const char* displayName;
        const char* cgType;
    } table[] = {
        {ImageExportFormat::png, 1, "png", "png", "public.png"},
        {ImageExportFormat::jpg, 2, "jpg", "jpeg", "public.jpeg"},
        {ImageExportFormat::tiff, 3, "tiff", "tiff", "public.tiff"},
        {ImageExportFormat::heic, 4, "heic", "heif", "public.heic"},
    };
    // The size is asserted first because the loop indexes allCases up to the length of the table.
    ASSERT_EQ(ImageExportFormat::allCases().size(), std::size(table));
    for (std::size_t index = 0; index < std::size(table); ++index) {
        const auto& row = table[index];
        SCOPED_TRACE(row.pathExtension);
        EXPECT_EQ(ImageExportFormat::allCases()[index], row.format);
        EXPECT_EQ(row.format.rawValue(), row.rawValue);
        EXPECT_EQ(ImageExportFormat::fromRawValue(row.rawValue), row.format);
        EXPECT_EQ(row.format.pathExtension(), QLatin1String(row.pathExtension));
        EXPECT_EQ(row.format.displayName(), QLatin1String(row.displayName));
        EXPECT_EQ(row.format.cgType(), QLatin1String(row.cgType));
    }
    for (const int outside : {0, 5, -1})
        EXPECT_FALSE(ImageExportFormat::fromRawValue(outside)) << outside;

    // Kept in one variable so that begin and end come from the same container. The set then shows
    // that the four cases stay distinct under hashing and equality.
    const auto allCases = ImageExportFormat::allCases();
    const std::unordered_set<ImageExportFormat> formats(allCases.begin(), allCases.end());
    EXPECT_EQ(formats.size(), 4u);
}

TEST(ImageExportFormatTest, PathExtensionsReadCaseInsensitively)
{
    // Several spellings lead to one format, so reading does not keep the spelling: TIF gives tiff,
    // whose own extension is "tiff". The extension is expected without its dot, so ".png" is
    // rejected.
    const struct {
        const char* extension;
        std::optional<ImageExportFormat> format;
    } table[] = {
        {"png", ImageExportFormat::png},   {"JPEG", ImageExportFormat::jpg}, {"jpg", ImageExportFormat::jpg},
        {"TIF", ImageExportFormat::tiff},  {"tiff", ImageExportFormat::tiff}, {"heif", ImageExportFormat::heic},
        {"HEIC", ImageExportFormat::heic}, {"gif", std::nullopt},             {"", std::nullopt},
        {".png", std::nullopt},
    };
    for (const auto& [extension, format] : table)
        EXPECT_EQ(ImageExportFormat::fromPathExtension(QString::fromLatin1(extension)), format) << extension;
}

TEST(BitmapFileTypeTest, PathExtensionsAndUrls)
{
    // Unlike the export formats, this type does not accept "tif" or "heic", while J2K and jp2
    // share one case.
    const struct {
        const char* extension;
        std::optional<BitmapFileType> type;
    } table[] = {
        {"png", BitmapFileType::png},   {"JPG", BitmapFileType::jpeg},     {"jpeg", BitmapFileType::jpeg},
        {"TIFF", BitmapFileType::tiff}, {"tif", std::nullopt},             {"gif", BitmapFileType::gif},
        {"bmp", BitmapFileType::bmp},   {"J2K", BitmapFileType::jpeg2000}, {"jp2", BitmapFileType::jpeg2000},
        {"heic", std::nullopt},
    };
    for (const auto& [extension, type] : table)
        EXPECT_EQ(BitmapFileType::fromPathExtension(QString::fromLatin1(extension)), type) << extension;
    // Only the last path component counts: the dot in the folder a.b is ignored, and a file
    // without an extension gets no type from a folder named a.png.
    EXPECT_EQ(BitmapFileType::fromUrl(QUrl::fromLocalFile("/frames/a.b/IMG_0001.TIFF")), BitmapFileType::tiff);
    EXPECT_FALSE(BitmapFileType::fromUrl(QUrl::fromLocalFile("/frames/a.png/IMG_0001")));
}

} // namespace
