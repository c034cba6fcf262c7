#pragma once

#include "Platform/foundation/Rect.h"
#include "Platform/foundation/URLPath.h"
#include "Platform/imaging/Bitmap.h"
#include "Platform/imaging/Image.h"
#include "Platform/imaging/ImageDestination.h"
#include "testing/CompressedJpeg.h"
#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <QtCore/QUrl>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

// Small generated frames for the engine's tests.
namespace output_test {

inline void expectRect(const platform::Rect& actual, const platform::Rect& expected)
{
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-9);
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

// The image encoded as "public.png", "public.jpeg", ... at the best quality.
inline std::vector<std::uint8_t> encoded(const platform::Image& image, const char* type)
{
    auto data = std::make_shared<std::vector<std::uint8_t>>();
    auto destination = platform::ImageDestination::create(data, type, 1);
    destination->addImage(image, platform::ImageDestinationOptions{1.0, std::nullopt});
    EXPECT_TRUE(destination->finalize());
    return *data;
}

// A JPEG of random colours, whose data therefore spreads evenly over its
// rows: cut at half, the lower half of the rows is missing.
inline std::vector<std::uint8_t> noiseJpeg(int width, int height)
{
    platform::Bitmap noise(width, height);
    const auto samples = vellora_testing::noiseSamples(width, height, 3);
    for (int y = 0; y < noise.height; ++y) {
        for (int x = 0; x < noise.width; ++x) {
            std::uint8_t* pixel = noise.pixel(x, y);
            std::copy_n(samples.data() + (static_cast<std::size_t>(y) * noise.width + x) * 3, 3, pixel);
            pixel[3] = 255;
        }
    }
    return encoded(platform::Image(std::move(noise)), "public.jpeg");
}

// The JPEG with an EXIF block recording `orientation`, right after its start marker.
inline std::vector<std::uint8_t> withExifOrientation(std::vector<std::uint8_t> jpeg, std::uint8_t orientation)
{
    const std::vector<std::uint8_t> app1{0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0,
        'M', 'M', 0x00, 0x2A, 0x00, 0x00, 0x00, 0x08, // big-endian TIFF header, first directory at 8
        0x00, 0x01,                                   // one entry
        0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, orientation, 0x00, 0x00, // Orientation, one SHORT
        0x00, 0x00, 0x00, 0x00};                      // no next directory
    jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
    return jpeg;
}

inline QUrl writtenFile(
    const vellora_testing::TemporaryFolder& folder, const char* name, const std::vector<std::uint8_t>& bytes)
{
    const auto path = folder.path() / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return platform::fileURL(path);
}

} // namespace output_test
