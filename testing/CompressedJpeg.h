#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vellora_testing {

// How `compressedJpeg` codes a picture: kinds the image library's writer
// does not make.
struct JpegCoding {
    enum class Colours { rgb, grey, cmyk, ycck };
    // The samples given: RGB, grey, or ink (CMYK) for both ink kinds, which
    // the compressor stores with Adobe's marker, each ink inverted.
    Colours colours = Colours::rgb;
    bool arithmetic = false;
    bool progressive = false;
    // Colour halved across only (4:2:2).
    bool chromaHalvedAcross = false;
    int quality = 90;
};

// The interleaved 8-bit samples of a `width` x `height` picture compressed
// by the JPEG library itself.
std::vector<std::uint8_t> compressedJpeg(std::span<const std::uint8_t> samples, int width, int height, const JpegCoding& coding);

// Samples of random values, whose data spreads evenly over the rows: cut at
// half, the lower half of the rows is missing.
std::vector<std::uint8_t> noiseSamples(int width, int height, int components);

} // namespace vellora_testing
