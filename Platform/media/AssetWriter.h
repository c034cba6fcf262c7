#pragma once

#include "Platform/media/AssetWriterInput.h"
#include "Platform/media/FileType.h"
#include "Platform/media/MediaTime.h"
#include "Platform/media/MediaType.h"
#include "Platform/media/MetadataItem.h"
#include "Platform/media/VideoSettings.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Writes one movie file (QuickTime, MPEG-4 or M4V) from the frames appended to
// its video input. Encoding and muxing run on a thread of the writer, a few
// frames behind the caller; the input is ready for more frames while that
// queue has room. The movie is written to a `PartialFile` beside its path and
// takes the path's place only once it is complete, replacing a file or
// symbolic link there (never a folder; a replaced file's permission bits are
// kept); a failed or cancelled movie removes its partial file and leaves the
// path as it was. Times are kept in microseconds.
class AssetWriter {
public:
    enum class Status { unknown, writing, completed, failed, cancelled };

    // Throws MediaError when the file type is not one of the three movie types.
    AssetWriter(std::filesystem::path outputURL, FileType outputFileType);
    // Cancels a movie still being written.
    ~AssetWriter();
    AssetWriter(const AssetWriter&) = delete;
    AssetWriter& operator=(const AssetWriter&) = delete;

    static bool canWrite(const FileType& fileType);

    const std::filesystem::path& outputURL() const { return outputURL_; }
    const FileType& outputFileType() const { return outputFileType_; }

    // Text items are stored under their key, in every container; empty texts
    // and items without text are left out.
    const std::vector<MetadataItem>& metadata() const { return metadata_; }
    void setMetadata(std::vector<MetadataItem> items) { metadata_ = std::move(items); }

    bool canApplyOutputSettings(const std::optional<VideoSettings>& settings, const MediaType& mediaType) const;
    // Why a movie of these settings cannot be written, in words a user can
    // act on; none when it can. The encoder is opened on them, as writing
    // would, so what only the encoder refuses is known before any frame is
    // made.
    std::optional<std::string> settingsRefusal(const VideoSettings& settings) const;
    // One video input with applicable settings, added before writing starts.
    bool canAdd(const AssetWriterInput& input) const;
    void add(std::shared_ptr<AssetWriterInput> input);

    // Creates the temporary file and opens the encoder. False, with the status
    // failed and an error, when that is not possible.
    bool startWriting();
    // Presentation times are counted from this time.
    void startSession(const MediaTime& sourceTime);
    // When a finished movie takes its path's place.
    enum class Publication {
        whenFinished,
        // Only on `publish()`: a caller that may still change its mind keeps
        // the path as it was until it decides, and a cancel then removes the
        // finished movie.
        onPublish,
    };

    // Marks the inputs finished, flushes the encoder, completes the file and,
    // unless told to wait for `publish()`, puts it in place; `completion` runs
    // afterwards on the writer's thread, or at once when the writer has
    // already stopped. A movie waiting to be published has the status writing.
    void finishWriting(std::function<void()> completion, Publication publication = Publication::whenFinished);
    // Puts a movie finished with `Publication::onPublish` in place: true with
    // the status completed, false with the status failed and an error when it
    // cannot be, and false, changing nothing, for a movie not waiting.
    bool publish();
    // Stops at once (at most the frame being encoded is finished), then removes
    // the temporary file. Nothing happens when writing has ended.
    void cancelWriting();
    // Called once, on the writer's thread, when writing fails after it started,
    // so that a caller waiting for frames to be taken is never left waiting.
    void setFailureHandler(std::function<void()> handler);

    Status status() const;
    std::optional<std::string> error() const;

private:
    class Session;

    std::filesystem::path outputURL_;
    FileType outputFileType_;
    std::vector<MetadataItem> metadata_;
    std::vector<std::shared_ptr<AssetWriterInput>> inputs;
    MediaTime sessionStart = MediaTime::zero();
    std::function<void()> failureHandler;
    std::shared_ptr<Session> session;
    std::optional<std::string> startError;
};

} // namespace platform
