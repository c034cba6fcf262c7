/*
 * Encodes a short test movie by passing frames through a pixel buffer adaptor into a writer's
 * input. The input is added before writing starts, and the session opens at the same zero time as
 * the first frame. Finishing is asynchronous, so the function blocks until the callback fires and
 * turns any status but completed into an exception.
 */
#include "Corvane/tests/graphics/TestMovieWriter.h"

#include "Corvane/graphics/MediaTimeExtensions.h"
#include "Corvane/graphics/MediaTypeExtensions.h"

#include <cstring>
#include <future>
#include <stdexcept>

void writeGreyMovie(const std::filesystem::path& path, int frameCount, double framesPerSecond)
{
    using namespace corvane;
    platform::AssetWriter writer(path, platform::FileType::quickTimeMovie);
    platform::VideoSettings settings;
    settings.width = 64;
    settings.height = 48;
    settings.expectedSourceFrameRate = framesPerSecond;
    const auto input = makeVideoWriterInput(settings);
    platform::AssetWriterInputPixelBufferAdaptor adaptor(input, {64, 48});
    if (!canApply(writer, settings))
        throw std::runtime_error("settings refused");
    writer.add(input);
    writer.startWriting();
    writer.startSession(platform::MediaTime::zero());
    platform::MediaTime time = platform::MediaTime::zero();
    // Frame k is appended at k of these steps: at 25 frames per second a step is 0.04 s, so frame
    // 3 goes in at about 0.12 s.
    const platform::MediaTime frameDuration = timeWithSeconds(1 / framesPerSecond);
    for (int k = 0; k < frameCount; ++k) {
        const auto buffer = createBufferFromPool(adaptor);
        lockBaseAddress(*buffer, platform::PixelBufferLockFlags::none);
        // The level wraps after twelve frames: frame 11 gets 220 and frame 12 gets 240 % 240 = 0,
        // the same as frame 0.
        for (int y = 0; y < height(*buffer); ++y)
            std::memset(baseAddress(*buffer) + y * bytesPerRow(*buffer), 20 * k % 240, bytesPerRow(*buffer));
        unlockBaseAddress(*buffer, platform::PixelBufferLockFlags::none);
        adaptor.append(buffer, time);
        time += frameDuration;
    }
    std::promise<void> finished;
    writer.finishWriting([&finished] { finished.set_value(); });
    finished.get_future().wait();
    if (writer.status() != platform::AssetWriter::Status::completed)
        throw std::runtime_error(writer.error().value_or("not written"));
}
