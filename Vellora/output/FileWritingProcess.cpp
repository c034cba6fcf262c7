#include "Vellora/output/FileWritingProcess.h"

#include "Vellora/output/BitmapDataReader.h"
#include "Vellora/output/ImageFolderStaging.h"
#include "Vellora/output/OutputReservation.h"
#include "Vellora/output/TimelapseWriterFailure.h"

#include "Corvane/foundation/files/FileManagerHelpers.h"
#include "Corvane/graphics/ImageEncoding.h"
#include "Platform/imaging/ImagingRuntime.h"
#include "Corvane/foundation/text/StringHelpers.h"
#include "Corvane/graphics/MediaTypeExtensions.h"
#include "Platform/media/MediaError.h"
#include "Platform/foundation/AtomicFile.h"
#include "Platform/foundation/PartialFile.h"
#include "Platform/foundation/TrashReservation.h"
#include "Platform/foundation/URLPath.h"
#include "Platform/foundation/ValueLimits.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace vellora {

namespace fs = std::filesystem;
using Content = TimelapseExport::Content;

namespace {

// Replacing a file its permissions protect would silently undo that
// protection, so it is refused, whoever runs the export (the superuser
// included): its owner's, group's or others' write bit decides, as it would
// for anyone else.
void refuseReadOnlyFile(const fs::path& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return;
    const mode_t writeBit = status.st_uid == ::geteuid() ? S_IWUSR : status.st_gid == ::getegid() ? S_IWGRP : S_IWOTH;
    if ((status.st_mode & writeBit) == 0)
        throw std::runtime_error("Existing file " + path.string() + " is not writable");
}

// Why nothing can be created in `folder`; none when something can, or when
// it does not exist yet (making it says why it cannot be).
std::optional<std::string> writeRefusal(const fs::path& folder)
{
    if (::access(folder.c_str(), F_OK) != 0 || ::access(folder.c_str(), W_OK | X_OK) == 0)
        return std::nullopt;
    return std::strerror(errno);
}

void writableFolderOrThrow(const fs::path& folder)
{
    if (const auto refusal = writeRefusal(folder))
        throw std::runtime_error("Cannot write into " + folder.string() + ": " + *refusal);
}

// Writes `bytes` to `path` in one step, keeping the permission bits of the
// file it replaces (read and write for everyone the umask lets otherwise, as
// any new file); `replaced` is the path whose bits count. A `temporaryStem`
// names the temporary (`platform::AtomicFile`).
void writeKeepingPermissions(const fs::path& path, const QByteArray& bytes, const fs::path& replaced, const std::string& temporaryStem = {})
{
    constexpr mode_t newFileMode = 0666;
    const std::string_view data(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const auto permissions = platform::AtomicFile::replacedPermissions(replaced);
    const auto failure = permissions ? platform::AtomicFile::writeWithPermissions(path, data, *permissions, temporaryStem)
                                     : platform::AtomicFile::write(path, data, newFileMode, temporaryStem);
    if (failure)
        throw std::runtime_error("Cannot write " + replaced.string() + ": " + *failure);
}

// A side of an output size, rounded to the nearest pixel; none when it cannot
// be one.
std::optional<std::int64_t> outputSide(double value)
{
    const double rounded = std::round(std::abs(value));
    if (!std::isfinite(rounded) || rounded > static_cast<double>(platform::ValueLimits::imageSide.upper))
        return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

} // namespace

const std::vector<QString>& FileWritingProcess::tableColumns()
{
    static const std::vector<QString> columns{QStringLiteral("index"), QStringLiteral("url"), QStringLiteral("original_luminance"),
                                              QStringLiteral("expected_luminance"), QStringLiteral("delta_luminance")};
    return columns;
}

FileWritingProcess::FileWritingProcess(std::shared_ptr<ProcessState> state) : GenericProcess(std::move(state)) {}

FileWritingProcess::~FileWritingProcess() = default;

void FileWritingProcess::refuseUnworkableSettings()
{
    if (!isProcessing())
        return;
    const auto data = state()->data();
    // An export without frames would still replace, or trash, what the
    // destination holds; and it has no size to take from a frame.
    if (data.frames.empty()) {
        throw TimelapseWriterFailure(data.timelapseExport.content == Content::tables ? TimelapseWriterError::invalidTableFileData
                                                                                     : TimelapseWriterError::imageGenerationFailed,
                                     "there are no frames to export");
    }
    computeRenderingSize();
    refuseUnwritableDestination();
    if (data.timelapseExport.content != Content::video)
        return;
    // A writer that is never started touches no file.
    const platform::AssetWriter writer({}, data.edition.contentEncoding.videoType.fileType());
    if (const auto refusal = writer.settingsRefusal(videoSettings()))
        throw TimelapseWriterFailure(TimelapseWriterError::invalidVideoSettings, *refusal);
}

void FileWritingProcess::refuseUnwritableDestination() const
{
    const auto data = state()->data();
    const auto& destination = data.timelapseExport.destinationURL;
    if (!destination)
        return;
    const auto folder = platform::filePath(*destination);
    const auto output = folder / outputName(data.timelapseExport.content).toStdString();
    if (!data.timelapseExport.overridesFiles) {
        writableFolderOrThrow(folder);
        return;
    }
    refuseReadOnlyFile(output);
    // Every output is made beside the one it replaces, an image folder's new
    // frames too; an earlier image folder also takes the export's lock and
    // keeps its other items.
    writableFolderOrThrow(folder);
    std::error_code error;
    if (data.timelapseExport.content == Content::images && fs::is_directory(fs::symlink_status(output, error)))
        writableFolderOrThrow(output);
}

void FileWritingProcess::perform()
{
    if (!isProcessing())
        return;
    state()->mutate([](ProcessStateData& data) { data.step = ProcessStateData::Step::exporting; });
    const auto content = state()->data().timelapseExport.content;
    try {
        switch (content) {
        case Content::tables:
            writeTable();
            break;
        case Content::images:
            writeImages();
            break;
        case Content::video:
            writeVideo();
            break;
        }
    } catch (...) {
        cancelVideoWriting();
        removeUnusedReservations();
        throw;
    }
    if (!isProcessing())
        removeUnusedReservations();
}

void FileWritingProcess::setUpRenderingContext()
{
    if (!isProcessing() || context)
        return;
    // Both renderings run on the processor. Frames are rendered several at a
    // time, each on one thread: a pool inside a pool would only compete.
    context = std::make_shared<const platform::RenderContext>(1, platform::RenderWorkingFormat::rgbaFloat);
}

void FileWritingProcess::setUpBackgroundImage()
{
    if (!isProcessing() || background)
        return;
    switch (state()->data().edition.contentEncoding.background) {
    case ContentEncoding::Background::black:
        background = platform::ImageRecipe::filled(platform::ImageColor::black());
        break;
    case ContentEncoding::Background::white:
        background = platform::ImageRecipe::filled(platform::ImageColor::white());
        break;
    case ContentEncoding::Background::transparent:
        break;
    }
}

void FileWritingProcess::computeRenderingSize()
{
    const auto data = state()->data();
    if (!data.isProcessing() || data.renderingSize)
        return;

    const auto& resolution = data.edition.contentEncoding.resolution;
    platform::Size size;
    if (const auto dimension = resolution.dimension()) {
        size = {static_cast<double>(dimension->width), static_cast<double>(dimension->height)};
    } else if (!data.frames.empty()) {
        // A first frame that cannot be read gives no size: its own reason
        // fails the export, as it would when the frame is drawn.
        const auto imageSize = BitmapDataReader::imageSize(data.frames.front().url());
        if (!imageSize) {
            throw TimelapseWriterFailure(TimelapseWriterError::imageGenerationFailed,
                                         frameDescription(0) + ": " + platform::ImagingRuntime::lastFailureReason());
        }
        size = data.edition.imageTransform.applyTransform(*imageSize);
    }
    // A quarter turn can leave 2999.9999... for 3000: sides are taken by
    // magnitude and rounded, never truncated.
    const auto width = outputSide(size.width);
    const auto height = outputSide(size.height);
    platform::Size rendering;
    if (width && height) {
        rendering = {static_cast<double>(*width), static_cast<double>(*height)};
        if (data.isPreview && *width > 0 && *height > 0) {
            const auto dimension = resolution.dimension();
            const double side = dimension ? static_cast<double>(std::max(dimension->width, dimension->height)) : 720.0;
            const double scale = std::min(side / rendering.width, side / rendering.height);
            rendering = {std::floor(rendering.width * scale), std::floor(rendering.height * scale)};
        }
        if (static_cast<std::int64_t>(rendering.height) % 2 == 1)
            rendering.height -= 1;
    }
    state()->mutate([&](ProcessStateData& changed) { changed.renderingSize = rendering; });
    if (rendering.width <= 0 || rendering.height <= 0) {
        // A movie's height is even, so a frame needs at least two rows.
        const auto reason = width && height ? "a frame of " + std::to_string(*width) + " x " + std::to_string(*height)
                + " pixels is too small: an export needs at least 1 x 2"
                                            : std::string("the size is beyond what an export can write");
        throw TimelapseWriterFailure(TimelapseWriterError::invalidVideoImageSize, reason);
    }
}

QString FileWritingProcess::baseName(const QString& defaultName) const
{
    const auto& filename = state()->data().timelapseExport.filename;
    const auto nonBlank = filename ? corvane::nonBlank(*filename) : std::nullopt;
    QString name = nonBlank ? *filename : defaultName;
    for (auto& character : name) {
        if (character == u'.' || character == u'/' || character == u'\\' || character.category() == QChar::Other_Control)
            character = u'-';
    }
    return name;
}

QString FileWritingProcess::outputName(Content content) const
{
    switch (content) {
    case Content::tables:
        return baseName(QStringLiteral("tables")) + QStringLiteral(".csv");
    case Content::images:
        return baseName(QStringLiteral("frames"));
    case Content::video:
        return baseName(QStringLiteral("video")) + u'.' + state()->data().edition.contentEncoding.videoType.rawValue().toLower();
    }
    return {};
}

QUrl FileWritingProcess::outputURL(const std::optional<QUrl>& folder, const QString& name)
{
    if (!folder)
        throw TimelapseWriterFailure(TimelapseWriterError::invalidDestination);
    // A folder that cannot be made fails here, with the system's reason.
    corvane::createDirectory(*folder);
    const auto candidate = platform::appendingPathComponent(*folder, name);
    const auto path = platform::filePath(candidate);
    removeAbandonedOnce(path.parent_path());
    std::error_code error;
    const auto status = fs::symlink_status(path, error);
    if (!fs::exists(status)) {
        if (auto lock = OutputReservation::reserveFile(path)) {
            reservationLocks.push_back(std::move(*lock));
            reservations.push_back(candidate);
            return candidate;
        }
        if (errno != EEXIST)
            throw std::system_error(errno, std::generic_category(), "Cannot write " + path.string());
    } else if (state()->data().timelapseExport.overridesFiles && fs::is_regular_file(status)) {
        // Replaced only once the new file is complete.
        refuseReadOnlyFile(path);
        return candidate;
    }
    std::optional<platform::WriterLock> lock;
    const auto variant = corvane::availableItemURL(candidate, [&](const fs::path& variantPath) {
        lock = OutputReservation::reserveFile(variantPath);
        return lock.has_value();
    });
    if (lock) {
        reservationLocks.push_back(std::move(*lock));
        reservations.push_back(variant);
    }
    return variant;
}

void FileWritingProcess::prepareTableFileURL()
{
    const auto data = state()->data();
    if (!data.isProcessing() || data.tableFileURL || data.timelapseExport.content != Content::tables)
        return;
    const auto url = outputURL(data.timelapseExport.destinationURL, outputName(Content::tables));
    state()->mutate([&](ProcessStateData& changed) { changed.tableFileURL = url; });
}

void FileWritingProcess::prepareFramesFolderURL()
{
    const auto data = state()->data();
    if (!data.isProcessing() || data.framesFolderURL || data.timelapseExport.content != Content::images)
        return;
    std::optional<QUrl> folder;
    if (const auto& destination = data.timelapseExport.destinationURL) {
        removeAbandonedOnce(platform::filePath(*destination));
        // One folder per export: an existing one is reused only when
        // overwriting and when it is a real folder; otherwise a free name is
        // chosen once and the images inside keep their plain names.
        folder = platform::appendingPathComponent(*destination, outputName(Content::images));
        std::error_code error;
        const auto status = fs::symlink_status(platform::filePath(*folder), error);
        if (!fs::exists(status) || !data.timelapseExport.overridesFiles || !fs::is_directory(status)) {
            // A folder that cannot be made fails here, with the system's reason.
            corvane::createDirectory(*destination);
            folder = corvane::availableItemURL(*folder, corvane::ReservedItem::folder);
            corvane::createDirectory(*folder);
            if (OutputReservation::isUnused(platform::filePath(*folder)))
                reservations.push_back(*folder);
        }
    }
    state()->mutate([&](ProcessStateData& changed) { changed.framesFolderURL = folder; });
}

void FileWritingProcess::prepareVideoFileURL()
{
    const auto data = state()->data();
    if (!data.isProcessing() || data.videoFileURL || data.timelapseExport.content != Content::video)
        return;
    const auto url = outputURL(data.timelapseExport.destinationURL, outputName(Content::video));
    state()->mutate([&](ProcessStateData& changed) { changed.videoFileURL = url; });
}

ExportFramePipeline::Settings FileWritingProcess::pipelineSettings(platform::BitmapLayout layout) const
{
    ExportFramePipeline::Settings settings;
    settings.job = state()->data();
    settings.context = context;
    settings.background = background;
    settings.layout = layout;
    // Asked from the pipeline's pool threads too: it holds the shared state
    // alone and reads nothing but the status.
    settings.isProcessing = [state = state()] { return state->isProcessing(); };
    return settings;
}

std::string FileWritingProcess::frameDescription(std::size_t index) const
{
    const auto frames = state()->frames();
    const auto path = index < frames.size() ? platform::filePath(frames[index].url()).string() : std::string();
    return "frame " + std::to_string(index) + " (" + path + ")";
}

void FileWritingProcess::writeImages()
{
    state()->mutate([](ProcessStateData& data) { data.progress = 0; });
    setUpRenderingContext();
    computeRenderingSize();
    setUpBackgroundImage();
    prepareFramesFolderURL();
    const auto data = state()->data();
    if (!data.framesFolderURL) {
        if (!data.isProcessing())
            return;
        throw TimelapseWriterFailure(TimelapseWriterError::invalidFramesFolderURL);
    }
    if (!context)
        throw TimelapseWriterFailure(TimelapseWriterError::invalidCoreImageContext);
    // Two exports into one folder would interleave their frames. The lock
    // goes with its process, so a killed export never blocks the folder.
    const auto folderPath = platform::filePath(*data.framesFolderURL);
    // A folder that cannot be made is reported by the lock, with the reason
    // the making gave: the lock itself would only find no folder.
    std::optional<std::string> notMade;
    try {
        corvane::createDirectory(*data.framesFolderURL);
    } catch (const fs::filesystem_error& error) {
        notMade = error.code().message();
    }
    const auto lockPath = folderPath / ImageFolderStaging::lockName;
    auto lock = platform::WriterLock::acquire(lockPath);
    if (!lock) {
        const int error = errno;
        throw TimelapseWriterFailure(TimelapseWriterError::invalidFramesFolderURL,
            error == EWOULDBLOCK || error == EAGAIN
                ? "another export is writing into " + folderPath.string()
                : "cannot lock " + folderPath.string() + ": " + notMade.value_or(writeRefusal(folderPath).value_or(platform::WriterLock::refusal(lockPath, error))));
    }
    // Held until the export ends, whatever way; published frames moved it
    // aside with the earlier ones, or released it.
    const auto unlock = qScopeGuard([&] {
        if (lock)
            lock->removeFile(lockPath);
    });

    const auto format = [&] {
        switch (data.edition.contentEncoding.imageType) {
        case ContentEncoding::ImageType::png:
            return corvane::ImageExportFormat::png;
        case ContentEncoding::ImageType::jpg:
            return corvane::ImageExportFormat::jpg;
        case ContentEncoding::ImageType::heic:
            return corvane::ImageExportFormat::heic;
        case ContentEncoding::ImageType::tiff:
            return corvane::ImageExportFormat::tiff;
        }
        return corvane::ImageExportFormat::jpg;
    }();

    // Frames are made and encoded ahead on every core, then written strictly
    // in order, each after a look at the status, into a staging folder beside
    // the frames folder. Only a complete export takes the frames folder's
    // place, while the job still runs, which completes it: a cancel, an error
    // or a kill at any point leaves the earlier export whole, in place or in
    // the trash.
    ImageFolderStaging staging(folderPath);
    writeStagedFrames(format, staging);
    if (!isProcessing())
        return;
    staging.flush();
    // The trash is asked before anything is published: one that cannot take
    // the earlier frames fails the export with them still in place.
    std::optional<platform::TrashReservation> earlierFrames;
    if (staging.replacesEarlierFrames())
        earlierFrames.emplace(folderPath, [&](const fs::path& place) { staging.recordTrashPlace(place); });
    const bool published = state()->mutate([&](ProcessStateData& changed) {
        if (!changed.isProcessing())
            return false;
        staging.publish(earlierFrames ? &*earlierFrames : nullptr, lock);
        changed.status = ProcessStateData::Status::completed;
        return true;
    });
    if (!published)
        return;
    completed.push_back(*data.framesFolderURL);
    staging.flushPublished();
}

void FileWritingProcess::writeStagedFrames(corvane::ImageExportFormat format, ImageFolderStaging& staging)
{
    const auto data = state()->data();
    auto settings = pipelineSettings(platform::BitmapLayout::rgba);
    settings.encoding = [format](platform::Bitmap bitmap) { return corvane::data(platform::Image(std::move(bitmap)), format); };
    ExportFramePipeline pipeline(std::move(settings));
    const auto framesFolder = platform::filePath(*data.framesFolderURL);
    const std::size_t frameCount = data.frames.size();
    for (std::size_t index = 0; index < frameCount; ++index) {
        auto frame = pipeline.next();
        if (!frame || !isProcessing())
            return;
        const auto reason = frameDescription(index) + (frame->failureReason.empty() ? "" : ": " + frame->failureReason);
        switch (frame->failure) {
        case ExportFramePipeline::Frame::Failure::none:
            break;
        case ExportFramePipeline::Frame::Failure::loading:
            throw TimelapseWriterFailure(TimelapseWriterError::imageGenerationFailed, reason);
        case ExportFramePipeline::Frame::Failure::drawing:
            throw TimelapseWriterFailure(TimelapseWriterError::imageBitmapCreationFailed, reason);
        case ExportFramePipeline::Frame::Failure::encoding:
            throw TimelapseWriterFailure(TimelapseWriterError::imageDataCreationFailed, reason);
        }
        const auto name = std::to_string(index) + '.' + corvane::ImageExportFormat(format).pathExtension().toStdString();
        // The frame it takes the place of gives its permission bits.
        const auto replaced = framesFolder / name;
        if (data.timelapseExport.overridesFiles)
            refuseReadOnlyFile(replaced);
        writeKeepingPermissions(staging.stagedPath(name), *frame->encoded, replaced);
        state()->mutate([](ProcessStateData& changed) { changed.incrementProgress(); });
    }
}

platform::VideoSettings FileWritingProcess::videoSettings() const
{
    const auto data = state()->data();
    const auto& encoding = data.edition.contentEncoding;
    const auto supported = encoding.videoType.supportedCodecs();
    const bool takesCodec = std::find(supported.begin(), supported.end(), encoding.codecType) != supported.end();
    platform::VideoSettings settings;
    settings.codec = takesCodec ? encoding.codecType.codecType() : platform::VideoCodecType(platform::VideoCodecType::h264);
    const auto attributes = pixelBufferAttributes();
    settings.width = attributes.width;
    settings.height = attributes.height;
    settings.expectedSourceFrameRate = encoding.fps;
    settings.framesAreOpaque = encoding.background != ContentEncoding::Background::transparent;
    // Three encoder threads for every four cores; the frames are made on the
    // others. The encoder then holds some 40 MB less at 1080p and its memory
    // levels off sooner, for about 2 % of the export's speed.
    settings.encoderThreads = std::max(1, (QThread::idealThreadCount() * 3 + 3) / 4);
    return settings;
}

platform::PixelBufferAttributes FileWritingProcess::pixelBufferAttributes() const
{
    const auto size = state()->data().renderingSize;
    if (!size)
        return {};
    return {static_cast<int>(size->width), static_cast<int>(size->height)};
}

std::vector<platform::MetadataItem> FileWritingProcess::metadataItems() const
{
    const auto& info = state()->data().edition.metadataInfo;
    const std::pair<const char*, const QString*> texts[] = {
        {platform::MetadataItem::commonKeyAuthor, &info.author},
        {platform::MetadataItem::commonKeyTitle, &info.title},
        {platform::MetadataItem::commonKeyDescription, &info.description},
        {platform::MetadataItem::commonKeySoftware, &info.software},
    };
    std::vector<platform::MetadataItem> items;
    for (const auto& [key, text] : texts) {
        if (!corvane::nonBlank(*text))
            continue;
        platform::MetadataItem item;
        item.keySpace = platform::MetadataItem::commonKeySpace;
        item.key = key;
        item.stringValue = text->toStdString();
        items.push_back(std::move(item));
    }
    return items;
}

void FileWritingProcess::prepareVideoWriter()
{
    setUpRenderingContext();
    computeRenderingSize();
    setUpBackgroundImage();
    prepareVideoFileURL();
    const auto data = state()->data();
    if (!data.videoFileURL)
        throw TimelapseWriterFailure(TimelapseWriterError::invalidVideoFileURL);
    auto writer = std::make_unique<platform::AssetWriter>(platform::filePath(*data.videoFileURL), data.edition.contentEncoding.videoType.fileType());
    writer->setMetadata(metadataItems());
    const auto settings = videoSettings();
    if (!writer->canApplyOutputSettings(settings, platform::MediaType::video))
        throw TimelapseWriterFailure(TimelapseWriterError::invalidVideoSettings);
    auto input = std::make_shared<platform::AssetWriterInput>(platform::MediaType::video, settings);
    input->setExpectsMediaDataInRealTime(false);
    if (!writer->canAdd(*input))
        throw TimelapseWriterFailure(TimelapseWriterError::writerCannotAddInput);
    bufferAdaptor.emplace(input, pixelBufferAttributes());
    writer->add(input);
    if (!writer->startWriting())
        throw platform::MediaError(writer->error().value_or("The movie cannot be written."));
    writer->startSession(platform::MediaTime::zero());
    videoWriter = std::move(writer);
    videoWriterInput = std::move(input);
}

void FileWritingProcess::writeVideo()
{
    if (!isProcessing())
        return;
    state()->mutate([](ProcessStateData& data) { data.resetProgress(); });
    prepareVideoWriter();
    if (!context)
        throw TimelapseWriterFailure(TimelapseWriterError::invalidCoreImageContext);

    const auto data = state()->data();
    // Exact multiples of the rate's own frame duration, the movie's time base:
    // no frame time is rounded, at any rate.
    const platform::MediaTime frameDuration = platform::MediaTime::frameDuration(data.edition.contentEncoding.fps);
    platform::MediaTime presentationTime = platform::MediaTime::zero();

    // Frames are drawn ahead on every core, each into the writer's own video
    // frame, while the writer encodes and appends them strictly in order.
    auto settings = pipelineSettings(platform::BitmapLayout::bgra);
    // The pool itself, not the adaptor: frames may still be drawn while an
    // ending job lets go of its writer.
    settings.pixelBuffers = [pool = bufferAdaptor->pixelBufferPool()]() -> std::shared_ptr<platform::PixelBuffer> {
        return pool ? pool->createPixelBuffer() : nullptr;
    };
    ExportFramePipeline pipeline(std::move(settings));
    const std::size_t frameCount = data.frames.size();
    for (std::size_t index = 0; index < frameCount; ++index) {
        auto frame = pipeline.next();
        if (!frame || !isProcessing()) {
            cancelVideoWriting();
            applyWriterOutcome();
            return;
        }
        if (frame->failure != ExportFramePipeline::Frame::Failure::none) {
            // A movie with a gap or a garbage frame is no movie: the frame's
            // error ends the job.
            throw TimelapseWriterFailure(TimelapseWriterError::imageGenerationFailed,
                frameDescription(index) + (frame->failureReason.empty() ? "" : ": " + frame->failureReason));
        }
        const auto buffer = std::move(frame->pixelBuffer);
        if (!buffer)
            throw platform::MediaError("No memory for frame " + std::to_string(index) + " of the movie.");
        // The writer takes the frame, or it has stopped with an error of its
        // own that the outcome reports.
        if (!bufferAdaptor->append(buffer, presentationTime)) {
            cancelVideoWriting();
            applyWriterOutcome();
            return;
        }
        presentationTime = presentationTime + frameDuration;
        state()->mutate([](ProcessStateData& changed) { changed.incrementProgress(); });
    }

    videoWriterInput->markAsFinished();
    std::promise<void> finished;
    videoWriter->finishWriting([&finished] { finished.set_value(); }, platform::AssetWriter::Publication::onPublish);
    finished.get_future().wait();
    // A cancel may arrive while the encoder flushes. The movie takes its name
    // only while the job still runs, and the job completes in the same step,
    // so a later cancel finds nothing to stop: either the movie is in place
    // and the job completed, or the old file is kept and the job cancelled.
    const bool published = state()->mutate([&](ProcessStateData& changed) {
        if (!changed.isProcessing() || !videoWriter->publish())
            return false;
        changed.status = ProcessStateData::Status::completed;
        return true;
    });
    if (!published)
        cancelVideoWriting();
    applyWriterOutcome();
}

void FileWritingProcess::cancelVideoWriting()
{
    if (!videoWriter)
        return;
    if (videoWriterInput)
        videoWriterInput->markAsFinished();
    videoWriter->cancelWriting();
}

void FileWritingProcess::applyWriterOutcome()
{
    if (!videoWriter)
        return;
    const auto status = videoWriter->status();
    const auto error = videoWriter->error();
    if (status == platform::AssetWriter::Status::completed && videoWriterInput)
        completed.push_back(*state()->data().videoFileURL);
    state()->mutate([&](ProcessStateData& data) {
        if (error && data.status != ProcessStateData::Status::cancelled)
            data.registerError(std::make_exception_ptr(platform::MediaError(*error)));
        switch (status) {
        case platform::AssetWriter::Status::failed:
            data.status = ProcessStateData::Status::failed;
            break;
        case platform::AssetWriter::Status::cancelled:
            if (data.status != ProcessStateData::Status::failed)
                data.status = ProcessStateData::Status::cancelled;
            break;
        default:
            if (data.isProcessing())
                data.status = ProcessStateData::Status::completed;
            break;
        }
    });
    videoWriter.reset();
    videoWriterInput.reset();
    bufferAdaptor.reset();
}

QString FileWritingProcess::tableNumber(double value)
{
    char buffer[64];
    const bool plain = value == 0 || std::abs(value) >= 1e-4;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, plain ? std::chars_format::fixed : std::chars_format::scientific);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (plain && !text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

std::array<QString, 5> FileWritingProcess::tableFields(const ProcessStateData& data, std::size_t index)
{
    const auto& url = data.frames.at(index).url();
    const auto original = data.originalLuminances.constFind(url);
    const auto expected = data.expectedLuminances.constFind(url);
    const bool hasOriginal = original != data.originalLuminances.cend();
    const bool hasExpected = expected != data.expectedLuminances.cend();
    // Commas and line ends are percent-encoded too, so a file name never
    // shifts the columns and the field stays a valid URL.
    auto urlText = QString::fromUtf8(url.toEncoded(QUrl::FullyEncoded));
    urlText.replace(u',', QStringLiteral("%2C"));
    return {
        QString::number(index),
        urlText,
        hasOriginal ? tableNumber(*original) : QString(),
        hasExpected ? tableNumber(*expected) : QString(),
        tableNumber((hasOriginal ? *original : 0.0) - (hasExpected ? *expected : 0.0)),
    };
}

std::map<QString, QString> FileWritingProcess::tableRow(std::size_t index) const
{
    const auto fields = tableFields(state()->data(), index);
    const auto& columns = tableColumns();
    std::map<QString, QString> row;
    for (std::size_t column = 0; column < columns.size(); ++column)
        row.emplace(columns[column], fields[column]);
    return row;
}

QByteArray FileWritingProcess::tableText()
{
    state()->mutate([](ProcessStateData& data) { data.resetProgress(); });
    // One reading of the job for the whole table: its rows never change
    // while it is written.
    const auto data = state()->data();
    const auto& columns = tableColumns();
    QString text = QStringList(columns.begin(), columns.end()).join(u',') + u'\n';
    for (std::size_t index = 0; index < data.frames.size(); ++index) {
        const auto fields = tableFields(data, index);
        for (std::size_t column = 0; column < fields.size(); ++column) {
            if (column > 0)
                text += u',';
            text += fields[column];
        }
        text += u'\n';
    }
    return text.toUtf8();
}

void FileWritingProcess::writeTable()
{
    state()->mutate([](ProcessStateData& data) { data.progress = 0; });
    computeRenderingSize();
    prepareTableFileURL();
    const auto bytes = tableText();
    const auto url = state()->data().tableFileURL;
    if (!url) {
        // A cancel before the name was settled is no failure.
        if (!isProcessing())
            return;
        throw TimelapseWriterFailure(TimelapseWriterError::invalidTableFileURL);
    }
    writeAtomically(*url, bytes);
    state()->mutate([](ProcessStateData& data) { data.progress = 1.0; });
}

void FileWritingProcess::writeAtomically(const QUrl& url, const QByteArray& bytes)
{
    const auto path = platform::filePath(url);
    // Its temporary takes a partial file's name, which the next export into
    // the folder removes when a kill left it.
    writeKeepingPermissions(path, bytes, path, platform::PartialFile::pathBeside(path).filename().string());
    completed.push_back(url);
}

void FileWritingProcess::removeAbandonedOnce(const fs::path& folder)
{
    if (sweptFolders.insert(folder).second)
        OutputReservation::removeAbandoned(folder);
}

void FileWritingProcess::removeUnusedReservations()
{
    for (auto reservation = reservations.rbegin(); reservation != reservations.rend(); ++reservation) {
        if (std::find(completed.begin(), completed.end(), *reservation) != completed.end())
            continue;
        const auto path = platform::filePath(*reservation);
        std::error_code error;
        if (OutputReservation::isUnused(path))
            fs::remove(path, error);
    }
    reservations.clear();
}

} // namespace vellora
