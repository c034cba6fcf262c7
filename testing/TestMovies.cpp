/*
 * Writes small movies whose frames can be told apart by colour once decoded. writeTestMovie draws
 * each frame, plain or textured, into a pooled buffer and appends it at its time.
 * nearestFrameColour goes the other way, from a pixel to an index in `frameColours`, the table
 * that both directions share.
 */
#include "testing/TestMovies.h"

#include "Platform/media/AssetWriterInput.h"
#include "Platform/media/AssetWriterInputPixelBufferAdaptor.h"
#include "Platform/media/MediaTime.h"

#include <cstdlib>
#include <future>

void fillFrame(platform::PixelBuffer& buffer, int index)
{
    // The colours repeat once the table is used up, so frames a whole table length apart look
    // alike. The index must not be negative.
    const auto& colour = frameColours[static_cast<std::size_t>(index) % frameColours.size()];
    buffer.lockBaseAddress(platform::PixelBufferLockFlags::none);
    for (int y = 0; y < buffer.height(); ++y) {
        // Each row starts from bytesPerRow, since rows may be padded beyond width * 4 bytes.
        std::uint8_t* pixel = buffer.baseAddress() + static_cast<std::size_t>(y) * buffer.bytesPerRow();
        for (int x = 0; x < buffer.width(); ++x, pixel += 4) {
            // The table holds red, green, blue, while the buffer takes blue, green, red, alpha.
            pixel[0] = colour[2];
            pixel[1] = colour[1];
            pixel[2] = colour[0];
            pixel[3] = 255;
        }
    }
    buffer.unlockBaseAddress(platform::PixelBufferLockFlags::none);
}

void fillTexturedFrame(platform::PixelBuffer& buffer, int index)
{
    // The plain fill gives the centre its recognisable colour and sets every alpha to 255; the
    // texture below writes only the other three channels around it.
    fillFrame(buffer, index);
    const int width = buffer.width();
    const int height = buffer.height();
    buffer.lockBaseAddress(platform::PixelBufferLockFlags::none);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* pixel = buffer.baseAddress() + static_cast<std::size_t>(y) * buffer.bytesPerRow();
        // At 640 x 480 the untouched centre spans rows 180 to 299 and columns 240 to 399.
        const bool centreRow = y >= height * 3 / 8 && y < height * 5 / 8;
        for (int x = 0; x < width; ++x, pixel += 4) {
            if (centreRow && x >= width * 3 / 8 && x < width * 5 / 8)
                continue;
            // Fine detail that moves differently in each channel, so little is predicted from the frame before.
            const unsigned hash = (static_cast<unsigned>(x) * 2654435761u) ^ (static_cast<unsigned>(y + index * 3) * 40503u);
            // The shift keeps the hash's top five bits, adding 0 to 31, and the cast wraps the sum
            // to a byte. For x = 1, y = 0, index = 0 it is 1 + 19 = 20.
            pixel[0] = static_cast<std::uint8_t>(((x + index * 5) ^ (y * 3)) + (hash >> 27));
            pixel[1] = static_cast<std::uint8_t>(((y + index * 7) ^ (x * 5)) + (hash >> 26));
            pixel[2] = static_cast<std::uint8_t>((x * y + index * 11) >> 4);
        }
    }
    buffer.unlockBaseAddress(platform::PixelBufferLockFlags::none);
}

int nearestFrameColour(const std::uint8_t* bgraPixel)
{
    int nearest = -1;
    // Larger than any real distance, which is at most 3 * 255 = 765.
    int bestDistance = 1 << 30;
    for (std::size_t index = 0; index < frameColours.size(); ++index) {
        const auto& colour = frameColours[index];
        const int distance = std::abs(bgraPixel[2] - colour[0]) + std::abs(bgraPixel[1] - colour[1]) + std::abs(bgraPixel[0] - colour[2]);
        if (distance < bestDistance) {
            bestDistance = distance;
            nearest = static_cast<int>(index);
        }
    }
    // Encoding shifts colours a little, so near matches count: channel differences of 10, 20 and 5
    // add up to 35 and pass, while a total of 90 gives -1. On a tie the lower index wins.
    return bestDistance < 90 ? nearest : -1;
}

std::string writeTestMovie(const std::filesystem::path& path, const TestMovie& movie)
{
    platform::AssetWriter writer(path, movie.fileType);
    writer.setMetadata(movie.metadata);
    platform::VideoSettings settings = movie.settings;
    // Overrides the rate in the settings, so the encoder expects the rate at which the frames are
    // timed below.
    settings.expectedSourceFrameRate = movie.framesPerSecond;
    auto input = std::make_shared<platform::AssetWriterInput>(platform::MediaType::video, settings);
    platform::AssetWriterInputPixelBufferAdaptor adaptor(input, {settings.width, settings.height});
    if (!writer.canAdd(*input))
        return "Invalid video settings";
    writer.add(input);
    if (!writer.startWriting())
        return writer.error().value_or("not started");
    writer.startSession(platform::MediaTime::zero());
    const platform::MediaTime frameDuration = platform::MediaTime::frameDuration(movie.framesPerSecond);
    platform::MediaTime time = platform::MediaTime::zero();
    for (int index = 0; index < movie.frameCount; ++index) {
        const auto buffer = adaptor.pixelBufferPool()->createPixelBuffer();
        if (movie.textured)
            fillTexturedFrame(*buffer, index);
        else
            fillFrame(*buffer, index);
        // A refused frame ends the loop, but the writer is still finished, and its status decides
        // the result.
        if (!adaptor.append(buffer, time))
            break;
        time = time + frameDuration;
    }
    input->markAsFinished();
    // The callback refers to this local promise, so the function must not return before it has
    // run; the wait ensures that.
    std::promise<void> finished;
    writer.finishWriting([&finished] { finished.set_value(); });
    finished.get_future().wait();
    // An empty text means success; otherwise it is the writer's own error, or "failed" when it has
    // none.
    return writer.status() == platform::AssetWriter::Status::completed ? std::string() : writer.error().value_or("failed");
}

platform::MetadataItem commonText(const char* key, std::string text)
{
    platform::MetadataItem item;
    item.keySpace = platform::MetadataItem::commonKeySpace;
    item.key = key;
    item.stringValue = std::move(text);
    return item;
}
