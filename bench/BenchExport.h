#pragma once

#include "Vellora/model/ProcessStateData.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/model/TimelapseEdition.h"
#include "Vellora/model/TimelapseExport.h"
#include "Vellora/output/ImageRenderer.h"

#include "Corvane/foundation/coding/JSONDecoder.h"
#include "Platform/foundation/URLPath.h"
#include "Platform/imaging/RenderContext.h"

#include <QtCore/QFile>
#include <QtCore/QString>

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The edit and export settings an export benchmark runs with.
struct BenchExportSettings {
    vellora::TimelapseEdition edition;
    vellora::TimelapseExport exportSettings;
};

// Reads the settings from their two JSON files; none, after saying why on
// the error output, when one cannot be read or decoded.
inline std::optional<BenchExportSettings> readBenchExportSettings(const QString& editionPath, const QString& exportPath)
{
    const auto decodeFile = [](const QString& path, auto record) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + path.toStdString());
        return corvane::JSONDecoder().decode<decltype(record)>(file.readAll());
    };
    try {
        return BenchExportSettings{decodeFile(editionPath, vellora::TimelapseEdition()), decodeFile(exportPath, vellora::TimelapseExport())};
    } catch (const std::exception& error) {
        std::fprintf(stderr, "settings: %s\n", error.what());
        return std::nullopt;
    }
}

// The first frame drawn small with the time-lapse's edit settings and the
// given adjustments; empty when it cannot be drawn.
inline std::vector<std::uint8_t> firstFrameDrawn(const vellora::Timelapse& timelapse, const vellora::ColorAdjustment& adjustment)
{
    vellora::ImageRenderer renderer(std::make_shared<platform::RenderContext>());
    renderer.frames = timelapse.frames();
    renderer.steps = vellora::RenderingSteps::forColorAdjustment();
    renderer.imageSize = {256, 256};
    renderer.edition = timelapse.edition();
    renderer.edition.colorAdjustment = adjustment;
    renderer.createSourceImage();
    renderer.createEditedImage();
    renderer.createRenderedImage();
    if (!renderer.renderedImage)
        return {};
    return renderer.renderedImage->bitmap().bytes;
}

// Adjustments that leave the pixels as they were mean the figures would
// measure an export without them.
inline bool adjustmentsChangeTheFrames(const vellora::Timelapse& timelapse, const vellora::TimelapseEdition& edition)
{
    if (edition.colorAdjustment.keyframeIndexes().empty() || timelapse.frames().empty())
        return true;
    const auto adjusted = firstFrameDrawn(timelapse, timelapse.edition().colorAdjustment);
    return !adjusted.empty() && adjusted != firstFrameDrawn(timelapse, vellora::ColorAdjustment());
}

// The closing report of an export benchmark: the job's outputs, the peak
// resident memory, the lines `printFigures` adds, then "frames/s: X" last,
// `frameCount` frames over `seconds` (of a job that stopped early, the
// frames of its last step that were done). Returns the exit status: 0 only
// when the job completed, otherwise after printing why.
inline int reportBenchExportEnd(
    const vellora::ProcessStateData& job, std::size_t frameCount, double seconds, const std::function<void()>& printFigures = {})
{
    for (const auto& url : job.contentsURLs())
        std::printf("output: %s\n", platform::filePath(url).c_str());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak RSS MB: %.1f\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    if (printFigures)
        printFigures();
    const bool completed = job.status == vellora::ProcessStateData::Status::completed;
    const double framesDone = completed ? static_cast<double>(frameCount) : job.progress * static_cast<double>(frameCount);
    std::printf("frames/s: %.2f\n", framesDone / seconds);
    if (completed)
        return EXIT_SUCCESS;
    const auto errors = job.errorDescriptions();
    std::fprintf(stderr, "%s\n", errors.empty() ? std::string(job.status.rawText()).c_str() : errors.front().toUtf8().constData());
    return EXIT_FAILURE;
}
