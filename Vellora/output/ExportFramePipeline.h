#pragma once

#include "Vellora/model/ProcessStateData.h"
#include "Vellora/output/ImageRenderer.h"
#include "Vellora/output/SpareBitmaps.h"

#include "Platform/imaging/Bitmap.h"
#include "Platform/imaging/ImageRecipe.h"
#include "Platform/imaging/RenderContext.h"
#include "Platform/media/PixelBuffer.h"

#include <QtCore/QByteArray>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QThreadPool;

namespace vellora {

// Makes the output frames of an export, several at a time, and hands them
// out strictly in order.
//
// Each frame is loaded, edited and fitted into the output rectangle on a
// thread of the pipeline's own pool, and kept as an 8-bit bitmap of exactly
// that rectangle. A frame's blend with the frames before it is then made from
// those bitmaps, at the output size, while the frames share one extent: no
// frame is edited twice, and memory is that of the frames in flight and the
// blending window, however long the export is. Frames of different extents
// are blended at their own extents and the union fitted, as the player does;
// the earlier frames are then read again. Finally the frame is laid over the
// background and drawn in the layout the consumer asks for, and encoded when
// it asks for that too.
class ExportFramePipeline {
public:
    struct Settings {
        // The job's data once its output size is known.
        ProcessStateData job;
        std::shared_ptr<const platform::RenderContext> context;
        // Laid under every frame; none keeps the frames' own transparency.
        std::optional<platform::ImageRecipe> background;
        platform::BitmapLayout layout = platform::BitmapLayout::rgba;
        // Turns a drawn frame into file data on the pool; none when the
        // consumer takes bitmaps. A frame it gives nothing for fails.
        std::function<std::optional<QByteArray>(platform::Bitmap)> encoding;
        // Gives the video frame each frame is drawn into, in `layout`, in
        // place of a bitmap: the writer then takes it without a copy. Called
        // from the pipeline's pool threads; none when it has no memory.
        std::function<std::shared_ptr<platform::PixelBuffer>()> pixelBuffers;
        // Checked before each piece of work: once false, nothing new starts.
        // Called from the pipeline's pool threads as well as from the thread
        // that takes the frames, so it must be safe on any thread at once
        // (a read of the job's shared status, say) and must not touch the
        // pipeline.
        std::function<bool()> isProcessing;
    };

    // A frame handed out: its drawing and, when asked, its encoding, or why
    // it could not be made.
    struct Frame {
        enum class Failure {
            none,
            loading,  // the source could not be read or edited
            drawing,  // its pixels could not be computed
            encoding, // the encoding gave nothing
        };
        std::optional<platform::Bitmap> bitmap;
        // With `Settings::pixelBuffers`: the frame drawn, or none when no
        // buffer could be had (`failure` is then none).
        std::shared_ptr<platform::PixelBuffer> pixelBuffer;
        std::optional<QByteArray> encoded;
        Failure failure = Failure::none;
        std::string failureReason;
    };

    explicit ExportFramePipeline(Settings settings);
    ExportFramePipeline(const ExportFramePipeline&) = delete;
    ExportFramePipeline& operator=(const ExportFramePipeline&) = delete;
    // Drops the work not started and waits for the work running.
    ~ExportFramePipeline();

    // The next frame, waiting for it when needed; none after the last frame
    // or once the job stops processing.
    std::optional<Frame> next();
    // Takes back the bitmap of a frame handed out, once the consumer is done
    // with it, for the memory of a frame drawn later.
    void recycle(platform::Bitmap bitmap);

    // The renderer of one frame of `job`, its source loaded and edited with
    // an empty blending window; none without an output size or such a frame.
    static std::optional<ImageRenderer> renderer(
        const ProcessStateData& job, const std::shared_ptr<const platform::RenderContext>& context, std::size_t index);

private:
    struct Slot;

    bool isProcessing() const;
    // Starts editing frames until enough are in flight.
    void startEditing();
    // Starts the blend and final drawing of the edited frames, in order, each
    // with the window of the frames before it, a few at a time.
    void startDrawing();
    void edit(Slot& slot) const;
    // Runs one piece of a frame's work; an exception fails that frame alone.
    static void run(Slot& slot, const std::function<void()>& work);
    // A frame waiting in the blending window: drawn fitted into the output,
    // and edited at its own extent.
    struct WindowFrame {
        platform::ImageRecipe fitted;
        platform::ImageRecipe edited;
    };

    platform::ImageRecipe fittedIntoOutput(const platform::ImageRecipe& image) const;
    // `image` blended with the frames before it; itself without any.
    platform::ImageRecipe blended(const platform::ImageRecipe& image, const std::vector<platform::ImageRecipe>& windowStack) const;
    // The frame blended with the window, over the background, cut to the
    // output rectangle.
    platform::ImageRecipe composed(const WindowFrame& frame, const std::vector<WindowFrame>& windowFrames) const;
    // A fitted image over the background, cut to the output rectangle.
    platform::ImageRecipe overBackground(platform::ImageRecipe image) const;
    void finish(Slot& slot, const platform::ImageRecipe& image) const;

    Settings settings;
    platform::Rect output;
    std::size_t frameCount = 0;
    // Whether a frame's blend needs the frames before it.
    bool blending = false;
    std::size_t inFlightLimit = 1;
    std::size_t drawingLimit = 1;
    std::size_t drawing = 0;
    std::size_t nextToEdit = 0;
    std::size_t nextToDraw = 0;
    std::size_t nextToHandOut = 0;
    // The last frames drawn, oldest first, for the blend.
    std::vector<WindowFrame> window;
    std::deque<std::shared_ptr<Slot>> slots;
    // Bitmaps the consumer gave back and those of frames that left the
    // blending window, for the frames drawn later. Shared with the images
    // that give theirs back when they go, which may be after the pipeline.
    std::shared_ptr<SpareBitmaps> spares;
    std::mutex mutex;
    std::condition_variable changed;
    std::unique_ptr<QThreadPool> pool;
};

} // namespace vellora
