#pragma once

#include <filesystem>

// Writes an H.264 QuickTime movie of `frameCount` grey frames, 64 x 48, at
// `framesPerSecond`; frame k has the grey level 20 k (mod 240).
void writeGreyMovie(const std::filesystem::path& path, int frameCount, double framesPerSecond);
