#pragma once

#include "Platform/imaging/internal/ImagingInternal.h"

#include <filesystem>
#include <string>

namespace vips {
class VImage;
}

namespace platform {

// Decodes the pixels of JPEG files with the JPEG library directly. The image
// library hands that decoder its file 4 KB at a time, and the decoder takes
// its fast Huffman path only while it holds at least 512 bytes for each block
// of the unit it decodes next: with 4 KB it falls back to the slow path for
// half to three quarters of the file, a fifth of the whole decode. Reading the
// file in large pieces gives the same pixels, decoded with the same settings.
class JpegFileDecoder {
public:
    // The decoder's own reason why the header of the JPEG file at `path`
    // cannot be read; empty when it reads. The image library's loader gives
    // its reason in a buffer the whole process shares.
    static std::string headerFailure(const std::filesystem::path& path);
    // The decoder's own reason why the pixels of the JPEG file at `path`
    // cannot be decoded, read on the calling thread; empty when every row
    // decodes. A failure the image library's worker threads meet may be
    // lost before it reaches the caller.
    static std::string dataFailure(const std::filesystem::path& path);

    // The pixels of the JPEG file that the image library's loader opened as
    // `header` at 1/`shrink` of its size (1, 2, 4 or 8), with that header's
    // size, metadata and colour profile. They are decoded top to bottom when
    // first asked for; cut-short or unreadable data fails the read, as the
    // loader does when told to fail on a truncated file, and so does a scan
    // that ends before its rows do, which the loader takes for whole. Data
    // after the rows a rendering asks for is read through the decode's
    // note (`ImagingFailure`) once the rendering ends. Data the
    // decoder repairs only gives a diagnostic line naming the file and the
    // decoder's first warning. Ink (CMYK and YCCK) comes as the loader gives
    // it, as CMYK, Adobe's inverted ink turned back. Files that are not 8-bit
    // give `header` itself, which the loader decodes.
    static vips::VImage decoded(const std::filesystem::path& path, const vips::VImage& header, int shrink);
};

} // namespace platform
