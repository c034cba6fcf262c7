#include "Vellora/output/ExportFramePipeline.h"

#include "Vellora/output/EditionImaging.h"

#include "Corvane/foundation/collections/ArrayHelpers.h"
#include "Corvane/graphics/ImageRecipeHelpers.h"
#include "Platform/imaging/Image.h"
#include "Platform/imaging/ImagingRuntime.h"

#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

namespace vellora {

namespace {

// What the frames in flight may take together.
constexpr std::size_t inFlightBudgetBytes = std::size_t{512} << 20;
// Recycled bitmaps kept for later frames: enough for those that come back
// between two frames handed out.
constexpr std::size_t spareLimit = 6;

} // namespace

struct ExportFramePipeline::Slot {
    std::size_t index = 0;
    // Set under the pipeline's lock once the work they mark is over.
    bool edited = false;
    bool done = false;
    // The frame edited and fitted into the output, drawn, while it waits
    // for its blend; and the edited image itself, still a recipe, for a
    // blend with frames of another extent.
    std::optional<platform::ImageRecipe> fitted;
    std::optional<platform::ImageRecipe> editedImage;
    Frame frame;
};

ExportFramePipeline::ExportFramePipeline(Settings settings_)
    : settings(std::move(settings_)), spares(std::make_shared<SpareBitmaps>(spareLimit)), pool(std::make_unique<QThreadPool>())
{
    const platform::Size size = settings.job.renderingSize.value_or(platform::Size::zero());
    output = platform::Rect{0, 0, size.width, size.height};
    frameCount = settings.job.frames.size();
    const auto& blend = settings.job.edition.imageBlending;
    blending = makeApplyer(blend.method) != nullptr && blend.window > 0;

    // The processors this process may run on, not all the machine has.
    const auto threads = static_cast<std::size_t>(std::max(1, QThread::idealThreadCount()));
    const std::size_t frameBytes = std::max<std::size_t>(1, static_cast<std::size_t>(size.width * size.height) * 4);
    // Enough frames in flight to keep every thread busy while the oldest
    // waits to be handed out; fewer threads for frames too large for that.
    inFlightLimit = std::clamp<std::size_t>(inFlightBudgetBytes / frameBytes, 2, threads + 2);
    pool->setMaxThreadCount(static_cast<int>(std::min(threads, inFlightLimit)));
    // Drawing a frame is light next to editing one, but each drawing holds
    // its window's frames and a new bitmap: once a slow frame is edited, the
    // frames edited behind it would all start drawing at once. Frames are
    // handed out in order, so fewer than three drawings in eight threads
    // leave the editing waiting on them.
    drawingLimit = std::max<std::size_t>(1, threads * 3 / 8);
}

ExportFramePipeline::~ExportFramePipeline()
{
    pool->clear();
    pool->waitForDone();
}

std::optional<ImageRenderer> ExportFramePipeline::renderer(
    const ProcessStateData& job, const std::shared_ptr<const platform::RenderContext>& context, std::size_t index)
{
    if (!context || !job.renderingSize || index >= job.frames.size())
        return std::nullopt;
    const auto& url = job.frames[index].url();
    ImageRenderer frameRenderer(context);
    frameRenderer.steps = RenderingSteps::all();
    frameRenderer.index = static_cast<std::int64_t>(index);
    frameRenderer.imageSize = job.isPreview ? *job.renderingSize : platform::Size::zero();
    frameRenderer.edition = job.edition;
    frameRenderer.frames = job.frames;
    if (const auto original = job.originalLuminances.constFind(url); original != job.originalLuminances.cend())
        frameRenderer.originalLuminance = *original;
    if (const auto expected = job.expectedLuminances.constFind(url); expected != job.expectedLuminances.cend())
        frameRenderer.expectedLuminance = *expected;
    frameRenderer.createSourceImage();
    frameRenderer.createEditedImage();
    return frameRenderer;
}

bool ExportFramePipeline::isProcessing() const
{
    return !settings.isProcessing || settings.isProcessing();
}

std::optional<ExportFramePipeline::Frame> ExportFramePipeline::next()
{
    std::unique_lock lock(mutex);
    for (;;) {
        if (nextToHandOut >= frameCount || !isProcessing())
            return std::nullopt;
        startEditing();
        if (blending)
            startDrawing();
        const std::shared_ptr<Slot> front = slots.front();
        if (front->done) {
            slots.pop_front();
            ++nextToHandOut;
            return std::move(front->frame);
        }
        // Woken by every piece of work that ends; the timeout only bounds
        // how long a cancel goes unnoticed.
        changed.wait_for(lock, std::chrono::milliseconds(50));
    }
}

void ExportFramePipeline::recycle(platform::Bitmap bitmap)
{
    spares->keep(std::move(bitmap));
}

void ExportFramePipeline::startEditing()
{
    while (nextToEdit < frameCount && slots.size() < inFlightLimit) {
        auto slot = std::make_shared<Slot>();
        slot->index = nextToEdit++;
        slots.push_back(slot);
        pool->start([this, slot] {
            edit(*slot);
            const std::lock_guard lock(mutex);
            slot->edited = true;
            slot->done = !blending || !slot->fitted;
            changed.notify_all();
        });
    }
}

void ExportFramePipeline::startDrawing()
{
    while (nextToDraw < nextToEdit) {
        const std::shared_ptr<Slot> slot = slots[nextToDraw - nextToHandOut];
        if (!slot->edited || (slot->fitted && drawing >= drawingLimit))
            return;
        ++nextToDraw;
        if (!slot->fitted)
            continue;
        const WindowFrame frame{*slot->fitted, *slot->editedImage};
        slot->fitted.reset();
        slot->editedImage.reset();
        ++drawing;
        // Drawings go ahead of the editing queued behind them: the consumer
        // waits for them first.
        pool->start(
            [this, slot, frame, windowFrames = window] {
                run(*slot, [&] { finish(*slot, composed(frame, windowFrames)); });
                const std::lock_guard lock(mutex);
                --drawing;
                slot->done = true;
                changed.notify_all();
            },
            1);
        window.push_back(frame);
        corvane::keepLast(window, settings.job.edition.imageBlending.window);
    }
}

void ExportFramePipeline::edit(Slot& slot) const
{
    if (!isProcessing())
        return;
    run(slot, [&] {
        const auto frameRenderer = renderer(settings.job, settings.context, slot.index);
        if (!frameRenderer || !frameRenderer->editedImage) {
            slot.frame.failure = Frame::Failure::loading;
            slot.frame.failureReason = frameRenderer ? frameRenderer->failureReason : std::string();
            return;
        }
        const platform::ImageRecipe fitted = fittedIntoOutput(*frameRenderer->editedImage);
        if (!blending) {
            finish(slot, overBackground(fitted));
            return;
        }
        auto bitmap = settings.context->createBitmap(fitted, output, platform::BitmapLayout::rgba, spares->take());
        if (!bitmap) {
            slot.frame.failure = Frame::Failure::drawing;
            slot.frame.failureReason = platform::ImagingRuntime::lastFailureReason();
            return;
        }
        slot.fitted = platform::ImageRecipe(platform::Image(std::move(*bitmap), [spares = spares](platform::Bitmap unused) {
            spares->keep(std::move(unused));
        }));
        slot.editedImage = *frameRenderer->editedImage;
    });
}

platform::ImageRecipe ExportFramePipeline::fittedIntoOutput(const platform::ImageRecipe& image) const
{
    return settings.job.edition.contentEncoding.aspect == ContentEncoding::Aspect::fill ? corvane::aspectFill(image, output)
                                                                                         : corvane::aspectFit(image, output);
}

void ExportFramePipeline::run(Slot& slot, const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        slot.fitted.reset();
        slot.editedImage.reset();
        slot.frame.failure = Frame::Failure::drawing;
        slot.frame.failureReason = error.what();
    }
}

platform::ImageRecipe ExportFramePipeline::blended(
    const platform::ImageRecipe& image, const std::vector<platform::ImageRecipe>& windowStack) const
{
    if (windowStack.empty())
        return image;
    std::unique_ptr<ImageBlendingApplyer> blender = makeApplyer(settings.job.edition.imageBlending.method);
    if (!blender)
        return image;
    blender->ciContext = settings.context;
    blender->inputImage = image;
    blender->windowLength = settings.job.edition.imageBlending.window;
    blender->windowStack = windowStack;
    return blender->perform().value_or(image);
}

platform::ImageRecipe ExportFramePipeline::composed(const WindowFrame& frame, const std::vector<WindowFrame>& windowFrames) const
{
    const bool sameExtents = std::all_of(windowFrames.begin(), windowFrames.end(), [&](const WindowFrame& earlier) {
        return earlier.edited.extent() == frame.edited.extent();
    });
    std::vector<platform::ImageRecipe> windowStack;
    windowStack.reserve(windowFrames.size());
    for (const auto& earlier : windowFrames)
        windowStack.push_back(sameExtents ? earlier.fitted : earlier.edited);
    // Frames of one extent are all fitted alike, so their drawn fitted
    // images blend into the same picture. Otherwise (a keyframed zoom or
    // pan, frames of several sizes) the edited images are blended where they
    // are and their union is fitted, as the player shows them; the earlier
    // frames are then read again.
    if (sameExtents)
        return overBackground(blended(frame.fitted, windowStack));
    return overBackground(fittedIntoOutput(blended(frame.edited, windowStack)));
}

platform::ImageRecipe ExportFramePipeline::overBackground(platform::ImageRecipe image) const
{
    if (settings.background)
        image = image.compositedOver(settings.background->cropped(output));
    return image.cropped(output);
}

void ExportFramePipeline::finish(Slot& slot, const platform::ImageRecipe& image) const
{
    if (!isProcessing())
        return;
    if (settings.pixelBuffers) {
        auto buffer = settings.pixelBuffers();
        if (!buffer)
            return;
        buffer->lockBaseAddress(platform::PixelBufferLockFlags::none);
        const bool drawn = settings.context->draw(image, output, settings.layout, buffer->baseAddress(), buffer->bytesPerRow());
        buffer->unlockBaseAddress(platform::PixelBufferLockFlags::none);
        if (!drawn) {
            slot.frame.failure = Frame::Failure::drawing;
            slot.frame.failureReason = platform::ImagingRuntime::lastFailureReason();
            return;
        }
        slot.frame.pixelBuffer = std::move(buffer);
        return;
    }
    auto bitmap = settings.context->createBitmap(image, output, settings.layout, spares->take());
    if (!bitmap) {
        slot.frame.failure = Frame::Failure::drawing;
        slot.frame.failureReason = platform::ImagingRuntime::lastFailureReason();
        return;
    }
    if (!settings.encoding) {
        slot.frame.bitmap = std::move(*bitmap);
        return;
    }
    slot.frame.encoded = settings.encoding(std::move(*bitmap));
    if (!slot.frame.encoded)
        slot.frame.failure = Frame::Failure::encoding;
}

} // namespace vellora
