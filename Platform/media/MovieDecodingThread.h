#pragma once

#include "Platform/media/MediaTime.h"
#include "Platform/media/PixelBuffer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

// Opens a movie and decodes the frames asked of it on a thread of its own, so
// that whoever asks never waits for the file or the decoder. Only the latest
// request counts: a request replaced before the thread takes it up is never
// decoded (steps still add up). Each decoded frame goes to the main thread
// through its event loop; when frames are decoded faster than the main thread
// takes them, only the latest one waits there.
class MovieDecodingThread {
public:
    struct Seek {
        MediaTime time;
        MediaTime toleranceBefore = MediaTime::zero();
        MediaTime toleranceAfter = MediaTime::zero();
    };

    struct DecodedFrame {
        // The number of the request this frame answers.
        std::uint64_t request = 0;
        // False when the movie could not be opened.
        bool movieIsReadable = false;
        // None when nothing could be decoded.
        std::shared_ptr<const PixelBuffer> pixels;
        // The presentation time of the frame; invalid without one.
        MediaTime time = MediaTime::invalid();
    };

    // Starts the thread, which opens the movie and then waits for requests.
    // `deliver` is called on the main thread, never after this object is gone.
    MovieDecodingThread(std::filesystem::path url, std::function<void(DecodedFrame)> deliver);
    // Interrupts the decoding under way and waits for the thread to stop.
    ~MovieDecodingThread();
    MovieDecodingThread(const MovieDecodingThread&) = delete;
    MovieDecodingThread& operator=(const MovieDecodingThread&) = delete;

    // The frame shown at a time, in place of any request still waiting.
    void requestSeek(std::uint64_t request, const Seek& seek);
    // Whole frames on from the frame a waiting request goes to, or else from
    // the frame decoded last; the waiting request takes the new number.
    void requestStep(std::uint64_t request, int count);

private:
    struct Shared;

    std::shared_ptr<Shared> shared;
};

} // namespace platform
