#pragma once

#include "Vellora/model/TimelapseFrame.h"

#include "Platform/foundation/URLPath.h"

#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>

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

// Real image files that look like a day passing over a field: a sky that
// darkens, a sun that crosses it and the ground below, so that a grab shows
// which frame is where.
inline std::vector<vellora::TimelapseFrame> sceneFrames(const std::filesystem::path& folder, int count, QSize size = {640, 360})
{
    std::filesystem::create_directories(folder);
    std::vector<vellora::TimelapseFrame> frames;
    for (int index = 0; index < count; ++index) {
        const double time = count > 1 ? static_cast<double>(index) / (count - 1) : 0;
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 0, size.height());
        sky.setColorAt(0, QColor::fromRgbF(0.25f * float(1 - time), 0.45f * float(1 - time) + 0.1f, 0.85f - 0.5f * float(time)));
        sky.setColorAt(1, QColor::fromRgbF(0.95f, 0.75f - 0.3f * float(time), 0.5f));
        painter.fillRect(image.rect(), sky);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 230, 140));
        painter.drawEllipse(QPointF(size.width() * (0.1 + 0.8 * time), size.height() * (0.25 + 0.3 * std::abs(time - 0.5))), 28, 28);
        painter.fillRect(QRect(0, size.height() * 2 / 3, size.width(), size.height() / 3), QColor(40, 70, 35));
        painter.end();
        const auto path = folder / ("scene-" + std::to_string(1000 + index) + ".png");
        image.save(QString::fromStdString(path.string()));
        frames.emplace_back(platform::fileURL(path));
    }
    return frames;
}

} // namespace vellora_testing
