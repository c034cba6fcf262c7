/*
 * Runs the GUI benchmark program as a child process on frames and an edition written to a
 * temporary folder, and judges it by how it ended. The helpers draw the JPEG frames, copy the
 * benchmark's edition with its exposure keyframes replaced, and hand back exit code, exit status
 * and error text together. One test expects a measured run, the other a refusal.
 */
#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtGui/QImage>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Frames of one grey each, the first one black: no exposure changes it.
fs::path blackThenGreyFrames(const vellora_testing::TemporaryFolder& folder, int count, int width, int height)
{
    const auto frames = folder.path() / "frames";
    fs::create_directories(frames);
    for (int index = 0; index < count; ++index) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(index == 0 ? qRgb(0, 0, 0) : qRgb(100, 100, 100));
        // Numbering from 100 keeps three digits, so name order is frame order: 60 frames run from
        // frame-100.jpg to frame-159.jpg.
        image.save(QString::fromStdString((frames / ("frame-" + std::to_string(100 + index) + ".jpg")).string()), "JPEG", 90);
    }
    return frames;
}

// The benchmarks' video edition with an exposure keyed to `keyframes`.
fs::path editionWithExposure(const vellora_testing::TemporaryFolder& folder, const nlohmann::json& keyframes)
{
    std::ifstream settings(fs::path(qEnvironmentVariable("VELLORA_SOURCE_DIR").toStdString()) / "bench/settings/video-edition.json");
    nlohmann::json edition = nlohmann::json::parse(settings);
    edition["color_adjustment"]["exposure_adjust"]["filters"] = keyframes;
    const auto path = folder.path() / "edition.json";
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the bench is given its path.
    std::ofstream(path) << edition.dump();
    return path;
}

struct BenchEnd {
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    std::string errors;
};

BenchEnd runPreviewBench(const fs::path& frames, const fs::path& edition)
{
    QProcess bench;
    bench.start(QStringLiteral(VELLORA_GUI_BENCH_PATH), {QStringLiteral("preview"), QString::fromStdString(frames.string()),
                                                        QStringLiteral("--edition"), QString::fromStdString(edition.string())});
    // After five minutes without an end the defaults go back, exit code -1 and CrashExit, which
    // neither test accepts.
    if (!bench.waitForFinished(300000))
        return {};
    return {bench.exitCode(), bench.exitStatus(), bench.readAllStandardError().toStdString()};
}

TEST(PreviewBenchTest, AnExposureKeyedToALaterFrameIsMeasured)
{
    // Nothing at frame 0 and 1.5 at frame 40: every frame but the black
    // first one changes.
    const vellora_testing::TemporaryFolder folder;
    const auto frames = blackThenGreyFrames(folder, 60, 160, 120);
    const auto end = runPreviewBench(frames, editionWithExposure(folder, {{"0", {{"ev", 0.0}}}, {"40", {{"ev", 1.5}}}}));
    EXPECT_EQ(end.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(end.exitCode, 0) << end.errors;
}

TEST(PreviewBenchTest, ARefusalEndsTheBenchCleanlyWhileFramesAreStillDrawn)
{
    // Large frames keep the window's render of the first one going when the
    // adjustments are refused.
    const vellora_testing::TemporaryFolder folder;
    const auto frames = blackThenGreyFrames(folder, 40, 4000, 3000);
    // The one keyframe falls on frame 0, which is black, so 1.5 there changes nothing and the
    // bench has to refuse.
    const auto end = runPreviewBench(frames, editionWithExposure(folder, {{"0", {{"ev", 1.5}}}}));
    // A normal exit with code 1 tells a refusal from a crash.
    EXPECT_EQ(end.exitStatus, QProcess::NormalExit) << end.errors;
    EXPECT_EQ(end.exitCode, 1) << end.errors;
    EXPECT_NE(end.errors.find("leave the frames they are keyed to unchanged"), std::string::npos) << end.errors;
}

} // namespace
