#pragma once

#include "bench/PeakResidentMemory.h"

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
#include <QtCore/QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

// The arguments every export benchmark takes: FOLDER --edition EDITION.json --export EXPORT.json.
struct BenchExportArguments {
    QString folder;
    QString editionPath;
    QString exportPath;

    // Takes `arguments[index]`, and the value after it, when it is one of
    // these (moving `index` to the last taken); false for anything else.
    bool take(const QStringList& arguments, qsizetype& index)
    {
        const auto& argument = arguments[index];
        const bool hasValue = index + 1 < arguments.size();
        if (argument == QLatin1String("--edition") && hasValue)
            editionPath = arguments[++index];
        else if (argument == QLatin1String("--export") && hasValue)
            exportPath = arguments[++index];
        else if (folder.isEmpty() && !argument.startsWith(QLatin1String("--")))
            folder = argument;
        else
            return false;
        return true;
    }

    bool isComplete() const { return !folder.isEmpty() && !editionPath.isEmpty() && !exportPath.isEmpty(); }
};

// Reads one record of settings from its JSON file; none, after saying why on
// the error output, when it cannot be read or decoded.
template <typename Record>
std::optional<Record> readBenchSettings(const QString& path)
{
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + path.toStdString());
        return corvane::JSONDecoder().decode<Record>(file.readAll());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "settings: %s\n", error.what());
        return std::nullopt;
    }
}

// The edit and export settings an export benchmark runs with.
struct BenchExportSettings {
    vellora::TimelapseEdition edition;
    vellora::TimelapseExport exportSettings;
};

// Reads the settings from their two JSON files; none when one cannot be read
// or decoded.
inline std::optional<BenchExportSettings> readBenchExportSettings(const QString& editionPath, const QString& exportPath)
{
    auto edition = readBenchSettings<vellora::TimelapseEdition>(editionPath);
    auto exportSettings = edition ? readBenchSettings<vellora::TimelapseExport>(exportPath) : std::nullopt;
    if (!exportSettings)
        return std::nullopt;
    // The destination is a folder that is there, as one a user picks: the
    // window would otherwise ask for one and wait.
    if (exportSettings->destinationURL) {
        std::error_code error;
        std::filesystem::create_directories(platform::filePath(*exportSettings->destinationURL), error);
        if (error) {
            std::fprintf(stderr, "cannot make the destination %s: %s\n", platform::filePath(*exportSettings->destinationURL).c_str(),
                         error.message().c_str());
            return std::nullopt;
        }
    }
    return BenchExportSettings{std::move(*edition), std::move(*exportSettings)};
}

// Frame `index` drawn small with the time-lapse's edit settings and the given
// adjustments; empty when it cannot be drawn.
inline std::vector<std::uint8_t> frameDrawn(const vellora::Timelapse& timelapse, std::int64_t index,
                                            const vellora::ColorAdjustment& adjustment)
{
    vellora::ImageRenderer renderer(std::make_shared<platform::RenderContext>());
    renderer.frames = timelapse.frames();
    renderer.index = index;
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
// measure an export without them. Each keyframe's own frame is drawn with and
// without them, as a value keyed to a later frame may change that one only.
inline bool adjustmentsChangeTheFrames(const vellora::Timelapse& timelapse, const vellora::TimelapseEdition& edition)
{
    const auto keyframes = edition.colorAdjustment.keyframeIndexes();
    if (keyframes.empty() || timelapse.frames().empty())
        return true;
    const auto frameCount = static_cast<std::int64_t>(timelapse.frames().size());
    for (const auto index : keyframes) {
        if (index < 0 || index >= frameCount)
            continue;
        const auto adjusted = frameDrawn(timelapse, index, timelapse.edition().colorAdjustment);
        if (!adjusted.empty() && adjusted != frameDrawn(timelapse, index, vellora::ColorAdjustment()))
            return true;
    }
    return false;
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
    std::printf("peak RSS MB: %.1f\n", peakResidentMegabytes());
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
