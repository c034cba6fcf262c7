/*
 * Drives libjpeg directly to turn interleaved samples into a JPEG in memory, and makes repeatable
 * noise to feed it. The input colours choose the defaults, which later calls adjust before
 * compression starts. The samples must hold width * height bytes for each component.
 */
#include "testing/CompressedJpeg.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace vellora_testing {

std::vector<std::uint8_t> compressedJpeg(std::span<const std::uint8_t> samples, int width, int height, const JpegCoding& coding)
{
    using Colours = JpegCoding::Colours;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &bytes, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    const bool ink = coding.colours == Colours::cmyk || coding.colours == Colours::ycck;
    info.input_components = ink ? 4 : coding.colours == Colours::grey ? 1 : 3;
    info.in_color_space = ink ? JCS_CMYK : coding.colours == Colours::grey ? JCS_GRAYSCALE : JCS_RGB;
    // Derives the coded colours from in_color_space, which must be set first, and resets the
    // coding settings, so the changes below must follow it.
    jpeg_set_defaults(&info);
    if (coding.colours == Colours::ycck)
        jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_set_quality(&info, coding.quality, TRUE);
    info.arith_code = coding.arithmetic ? TRUE : FALSE;
    if (coding.progressive)
        jpeg_simple_progression(&info);
    // Brightness at 2x1 against colour at 1x1 replaces the default 2x2, so colour keeps its full
    // height.
    if (coding.chromaHalvedAcross) {
        info.comp_info[0].h_samp_factor = 2;
        info.comp_info[0].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    const auto rowSize = static_cast<std::size_t>(width) * static_cast<std::size_t>(info.input_components);
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPLE*>(samples.data() + info.next_scanline * rowSize);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The library allocated this buffer with malloc and leaves it to the caller, hence the copy
    // and the free.
    std::vector<std::uint8_t> jpeg(bytes, bytes + size);
    std::free(bytes);
    return jpeg;
}

std::vector<std::uint8_t> noiseSamples(int width, int height, int components)
{
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)
                                      * static_cast<std::size_t>(components));
    std::uint32_t seed = 1;
    for (auto& sample : samples) {
        // Unsigned arithmetic wraps modulo 2^32, and the fixed seed gives the same samples on
        // every run.
        seed = seed * 1664525 + 1013904223;
        sample = static_cast<std::uint8_t>(seed >> 24);
    }
    return samples;
}

} // namespace vellora_testing
