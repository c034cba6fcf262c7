#pragma once

#include "Platform/foundation/Size.h"
#include "Platform/media/MediaTime.h"
#include "Platform/media/PixelBuffer.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace platform {

// Decodes the video track of a movie file, one frame at a time. The current
// frame is the last one that starts at or before the time asked for; moving
// forward a little decodes on, anything else seeks to the keyframe before
// and decodes from there. One thread uses a reader at a time.
class MovieReader {
public:
    // Throws MediaError when the file has no decodable video track.
    // `isInterrupted` is asked while the file is read and between decoded
    // frames; once it gives true, the operation under way throws MediaError.
    explicit MovieReader(const std::filesystem::path& url, std::function<bool()> isInterrupted = {});
    ~MovieReader();
    MovieReader(const MovieReader&) = delete;
    MovieReader& operator=(const MovieReader&) = delete;

    MediaTime duration() const;
    Size naturalSize() const;
    double nominalFrameRate() const;
    // One frame at the nominal frame rate (1/30 s when the file does not say).
    MediaTime frameDuration() const;

    // Decodes the frame shown at `time` exactly.
    void seekAccurately(const MediaTime& time);
    // Goes to the keyframe at or before `time` when it lies within the
    // tolerances, else decodes up to `time` as an accurate seek does.
    void seek(const MediaTime& time, const MediaTime& toleranceBefore, const MediaTime& toleranceAfter);
    // Decodes on to the next frame; false at the end of the movie.
    bool readNextFrame();

    // The presentation time of the current frame; invalid before any decoding.
    MediaTime currentFrameTime() const;
    // The current frame as premultiplied BGRA; none before any decoding.
    std::shared_ptr<const PixelBuffer> currentFrame() const;

private:
    struct Decoder;
    std::unique_ptr<Decoder> decoder;
};

} // namespace platform
