#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace vellora_testing {

// The JPEG's first bytes, half of them unless told, then its end marker, as a
// copy cut short and mended by a careless tool.
inline std::vector<std::uint8_t> cutWithEndMarker(std::vector<std::uint8_t> jpeg, double keptShare = 0.5)
{
    jpeg.resize(static_cast<std::size_t>(static_cast<double>(jpeg.size()) * keptShare));
    jpeg.insert(jpeg.end(), {0xff, 0xd9});
    return jpeg;
}

// The same of the JPEG file at `path`.
inline std::vector<std::uint8_t> cutWithEndMarker(const std::filesystem::path& path, double keptShare = 0.5)
{
    std::ifstream file(path, std::ios::binary);
    return cutWithEndMarker(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {}), keptShare);
}

} // namespace vellora_testing
