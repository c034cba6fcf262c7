#pragma once

#include "Vellora/model/GenericProcess.h"
#include "Vellora/output/ExportFramePipeline.h"

#include "Corvane/graphics/ImageExportFormat.h"

#include "Platform/foundation/WriterLock.h"
#include "Platform/imaging/ImageRecipe.h"
#include "Platform/imaging/RenderContext.h"
#include "Platform/media/AssetWriter.h"
#include "Platform/media/AssetWriterInputPixelBufferAdaptor.h"
#include "Platform/media/MetadataItem.h"
#include "Platform/media/PixelBufferAttributes.h"
#include "Platform/media/VideoSettings.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace vellora {

class ImageFolderStaging;

// The last step of an export: writes the luminance table, the image folder or
// the movie the export settings ask for, from the job's data alone (later
// edits of the time-lapse never reach a running job).
//
// Output names are settled here. A name that is free is reserved by creating
// it (see `OutputReservation`); writers always write beside their destination
// and rename over it once complete, so an existing file is replaced only by a
// finished one (which keeps its permission bits), and a failed or cancelled
// job removes the unused reservations it made itself. Every export removes
// the reservations and partial files that killed exports left in its
// destination. An export without frames fails before it touches anything.
// A folder or a symbolic link in the way of a file is never deleted or
// followed: the numbered variant ("name (0).ext") is used instead.
class FileWritingProcess : public GenericProcess {
public:
    static const std::vector<QString>& tableColumns();

    explicit FileWritingProcess(std::shared_ptr<ProcessState> state);
    ~FileWritingProcess() override;

    // The output size, the destination, and for a movie the encoder opened
    // on its settings, checked before any frame is read.
    void refuseUnworkableSettings() override;
    void perform() override;

    // Set-up steps: each acts only while the job is processing and its
    // result is not there yet.
    void setUpRenderingContext();
    void setUpBackgroundImage();
    // The output size of every frame, stored in the job data. Throws
    // `invalidVideoImageSize` when it comes out empty or beyond the sides an
    // export can have.
    void computeRenderingSize();
    void prepareTableFileURL();
    void prepareFramesFolderURL();
    void prepareVideoFileURL();

    // Where to write `name` inside `folder` (created when missing). Throws
    // `invalidDestination` without a folder, the system's reason when the
    // folder cannot be made or the file cannot be created in it, and
    // "Existing file <path> is not writable" for a read-only file it would
    // replace.
    QUrl outputURL(const std::optional<QUrl>& folder, const QString& name);
    // The export's file name (or the content's default), made safe as one
    // path component: dots, path separators and control characters become "-".
    QString baseName(const QString& defaultName) const;
    // The name of the output inside the destination: the table's or the
    // movie's file, or the frames folder.
    QString outputName(TimelapseExport::Content content) const;

    std::map<QString, QString> tableRow(std::size_t index) const;
    QByteArray tableText();
    void writeTable();
    // One export at a time writes into a frames folder: a second one fails.
    // The frames are staged beside the folder and take its place in one step
    // once all are written, so a cancelled, failed or killed export leaves
    // the earlier one whole. A completed export leaves exactly its own frames
    // and the folder's other files there; the frames of an earlier export go
    // to the trash, which is asked first.
    void writeImages();

    // The movie: the chosen codec when the container takes it, else H.264,
    // at the output size.
    platform::VideoSettings videoSettings() const;
    platform::PixelBufferAttributes pixelBufferAttributes() const;
    // The non-blank texts of the metadata, as entered.
    std::vector<platform::MetadataItem> metadataItems() const;
    // Opens the movie writer and starts its session at time zero.
    void prepareVideoWriter();
    // Renders every frame, appends them in order at one frame duration apart
    // and closes the movie; the job's status is the writer's outcome once
    // this returns.
    void writeVideo();

    const std::shared_ptr<const platform::RenderContext>& renderingContext() const { return context; }
    const std::optional<platform::ImageRecipe>& backgroundImage() const { return background; }

    // A luminance as the table writes it: the shortest text that reads back
    // as the same value, plainly with a fractional digit from 0.0001 up,
    // scientifically below.
    static QString tableNumber(double value);

private:
    bool isProcessing() const { return state()->isProcessing(); }
    // Throws what writing would find only once every frame is read: a
    // read-only file the export is to replace, a destination or frames
    // folder nothing may be created in.
    void refuseUnwritableDestination() const;
    // The output frames of this job, drawn in `layout`.
    ExportFramePipeline::Settings pipelineSettings(platform::BitmapLayout layout) const;
    // The five fields of frame `index`'s row, in column order.
    static std::array<QString, 5> tableFields(const ProcessStateData& data, std::size_t index);
    // "frame N (path)", for errors.
    std::string frameDescription(std::size_t index) const;
    // Replaces the file at `url` with `bytes` in one step.
    void writeAtomically(const QUrl& url, const QByteArray& bytes);
    // Removes the empty files and folders this job reserved and never filled.
    void removeUnusedReservations();
    // Renders the frames in order and writes each into `staging`, until the
    // last one or a cancel; throws the first frame's error.
    void writeStagedFrames(corvane::ImageExportFormat format, ImageFolderStaging& staging);
    // Removes what killed exports left in `folder`, once per run.
    void removeAbandonedOnce(const std::filesystem::path& folder);
    // Stops the movie at once: its temporary file goes, the final name is
    // left as it was.
    void cancelVideoWriting();
    // Turns the writer's end into the job's status and lets the writer go.
    void applyWriterOutcome();

    std::shared_ptr<const platform::RenderContext> context;
    std::optional<platform::ImageRecipe> background;
    std::vector<QUrl> reservations;
    // Held for the job's life: other exports see the reservations in use.
    std::vector<platform::WriterLock> reservationLocks;
    std::vector<QUrl> completed;
    // Folders whose abandoned reservations were already removed.
    std::set<std::filesystem::path> sweptFolders;
    std::unique_ptr<platform::AssetWriter> videoWriter;
    std::shared_ptr<platform::AssetWriterInput> videoWriterInput;
    std::optional<platform::AssetWriterInputPixelBufferAdaptor> bufferAdaptor;
};

} // namespace vellora
