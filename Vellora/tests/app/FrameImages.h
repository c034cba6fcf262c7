#pragma once

#include "Vellora/model/TimelapseFrame.h"

#include "Platform/foundation/URLPath.h"

#include <QtGui/QImage>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace vellora_testing {

// Real image files, each of one grey (`level(index)`, 0 black to 1 white),
// named so that they sort in index order, for the tests that read or render
// frames: "<folder>/frame-<1000 + index>.png".
template <typename Level>
std::vector<vellora::TimelapseFrame> greyFrames(const std::filesystem::path& folder, int first, int count, Level level, QSize size = {480, 360})
{
    std::filesystem::create_directories(folder);
    std::vector<vellora::TimelapseFrame> frames;
    for (int index = first; index < first + count; ++index) {
        QImage image(size, QImage::Format_RGB32);
        const int grey = static_cast<int>(std::lround(level(index) * 255));
        image.fill(qRgb(grey, grey, grey));
        const auto path = folder / ("frame-" + std::to_string(1000 + index) + ".png");
        image.save(QString::fromStdString(path.string()));
        frames.emplace_back(platform::fileURL(path));
    }
    return frames;
}

} // namespace vellora_testing
