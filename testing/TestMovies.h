#pragma once

#include "Platform/media/AssetWriter.h"
#include "Platform/media/FileType.h"
#include "Platform/media/MetadataItem.h"
#include "Platform/media/PixelBuffer.h"
#include "Platform/media/VideoSettings.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Twelve colours far apart, so a frame read back tells which frame it was.
inline constexpr std::array<std::array<std::uint8_t, 3>, 12> frameColours{{
    {230, 20, 20}, {20, 230, 20}, {20, 20, 230}, {230, 230, 20}, {230, 20, 230}, {20, 230, 230},
    {120, 20, 20}, {20, 120, 20}, {20, 20, 120}, {120, 120, 20}, {120, 20, 120}, {20, 120, 120},
}};

// Fills an opaque buffer with the colour of frame `index` (RGB in, BGRA stored).
void fillFrame(platform::PixelBuffer& buffer, int index);
// The colour of frame `index` in a block around the centre, within a moving
// texture that costs the encoder and the decoder what a photograph does.
void fillTexturedFrame(platform::PixelBuffer& buffer, int index);

// The index of the frame colour nearest to a BGRA pixel read back from a
// decoded frame, or -1 when no colour is near.
int nearestFrameColour(const std::uint8_t* bgraPixel);

struct TestMovie {
    platform::FileType fileType = platform::FileType::quickTimeMovie;
    platform::VideoSettings settings;
    int frameCount = 12;
    double framesPerSecond = 30;
    bool textured = false;
    std::vector<platform::MetadataItem> metadata;
};

// Writes the movie frame by frame through the adaptor; returns the writer's
// error, or an empty text on success.
std::string writeTestMovie(const std::filesystem::path& path, const TestMovie& movie);

platform::MetadataItem commonText(const char* key, std::string text);
