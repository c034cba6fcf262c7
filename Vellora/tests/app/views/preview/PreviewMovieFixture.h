#pragma once

#include "Vellora/model/GenericProcess.h"
#include "Vellora/output/VideoPreviewer.h"

#include "Platform/foundation/URLPath.h"
#include "testing/EventLoop.h"
#include "testing/TestMovies.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace vellora_testing {

// Stands in for the preview's rendering: writes a real movie of ten seconds
// (100 frames at 10 per second, each in one of the test colours) where the
// job was told to, so a test knows every time of the movie it plays.
class TenSecondMovieStep : public vellora::GenericProcess {
public:
    static constexpr int frameCount = 100;
    static constexpr double framesPerSecond = 10;

    using GenericProcess::GenericProcess;
    void perform() override
    {
        const auto data = state()->data();
        const auto path = platform::filePath(*data.timelapseExport.destinationURL) / (data.timelapseExport.filename->toStdString() + ".mov");
        TestMovie movie;
        movie.settings.width = 320;
        movie.settings.height = 180;
        movie.frameCount = frameCount;
        movie.framesPerSecond = framesPerSecond;
        if (const auto error = writeTestMovie(path, movie); !error.empty())
            throw std::runtime_error(error);
        state()->mutate([&](vellora::ProcessStateData& result) { result.videoFileURL = platform::fileURL(path); });
    }
};

inline std::shared_ptr<vellora::VideoPreviewer> tenSecondPreviewer(const std::shared_ptr<vellora::Timelapse>& timelapse)
{
    return vellora::VideoPreviewer::make(timelapse, {vellora::ProcessRunner::step<TenSecondMovieStep>()});
}

// Until the previewer's job has ended and handed its movie over.
inline bool waitForPreview(const vellora::VideoPreviewer& previewer)
{
    const bool ended = processEventsUntil([&] { return previewer.state().isProcessFinished() && !previewer.state().activity; });
    processEventsUntil([] { return false; }, 50);
    return ended && previewer.asset();
}

} // namespace vellora_testing
