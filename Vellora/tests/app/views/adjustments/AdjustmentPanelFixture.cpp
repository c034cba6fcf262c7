/*
 * Gives the panel tests a frame player whose rendering they can stop and count. The render step
 * and its HeldRenderer share one state behind a mutex, so hold(), release() and renderCount() can
 * be called while a step is waiting. PlayerFixture builds the time-lapse and the player, waits for
 * the first render and clears the undo history; its destructor releases the renderer before it
 * waits for the queue.
 */
#include "Vellora/tests/app/views/adjustments/AdjustmentPanelFixture.h"

#include "Platform/imaging/Image.h"
#include "testing/EventLoop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QUrl>

namespace vellora_testing {

vellora::FramePlayerQueue::RenderStep HeldRenderer::step()
{
    // The step holds its own shared pointer to the state, so the state stays alive even if the
    // step outlives the HeldRenderer.
    return [state = state](vellora::ImageRenderer& rendering) {
        std::unique_lock lock(state->mutex);
        ++state->renders;
        // Waiting gives up the mutex, which lets release() and renderCount() in. The render is
        // already counted at this point, even if it is held.
        state->changed.wait(lock, [&] { return !state->held; });
        rendering.renderedImage = platform::Image(platform::Bitmap(state->imageWidth, state->imageHeight));
    };
}

void HeldRenderer::hold()
{
    const std::lock_guard lock(state->mutex);
    state->held = true;
}

void HeldRenderer::release()
{
    const std::lock_guard lock(state->mutex);
    state->held = false;
    state->changed.notify_all();
}

int HeldRenderer::renderCount()
{
    const std::lock_guard lock(state->mutex);
    return state->renders;
}

PlayerFixture::PlayerFixture(int frameCount, int imageWidth, int imageHeight)
    : renderer(imageWidth, imageHeight)
{
    std::vector<vellora::TimelapseFrame> frames;
    for (int frame = 0; frame < frameCount; ++frame)
        frames.emplace_back(QUrl::fromLocalFile(QStringLiteral("/frames/%1.jpg").arg(frame)));
    timelapse->setFrames(frames);
    player = vellora::FramePlayer::make(timelapse, renderer.step());
    waitForRendering();
    // The frames come as one undo step of their own, which no test wants.
    QCoreApplication::processEvents();
    timelapse->undoManager().removeAllActions();
}

PlayerFixture::~PlayerFixture()
{
    // This must come first: a held step would keep the queue processing, and the wait below could
    // not succeed.
    renderer.release();
    // A render that ends after the application is gone could not hand its frame over.
    player->pause();
    processEventsUntil([&] { return !player->playerQueue().isProcessing(); });
    player.reset();
}

void PlayerFixture::settle(const std::vector<vellora::AdjustmentPanel*>& panels)
{
    // Several turns, because handling one posted event can post another. The reloads are flushed
    // last, so they see the state those events left.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    for (auto* panel : panels)
        panel->subscriptions().coalescedReload().flush();
}

bool PlayerFixture::waitForRendering()
{
    return processEventsUntil([&] {
        // An idle queue is not enough, as the frame on display may still belong to an older
        // edition.
        return !player->playerQueue().isProcessing() && player->displayedEdition() == timelapse->edition();
    });
}

PanelControls::PanelControls(QWidget& root, const QString& panelRole)
    : prefix(QStringLiteral("adjustments.") + panelRole)
{
    // findChild() gives null for an unknown name, and slider() and readout() search through this
    // pointer, so the role must exist before they are called.
    panel = root.findChild<vellora::AdjustmentPanel*>(prefix);
    keyframeSwitch = root.findChild<QCheckBox*>(prefix + QStringLiteral(".keyframe"));
    title = root.findChild<QPushButton*>(prefix + QStringLiteral(".title"));
    disclosure = root.findChild<QToolButton*>(prefix + QStringLiteral(".disclosure"));
    restore = root.findChild<QToolButton*>(prefix + QStringLiteral(".restore"));
    showHide = root.findChild<QToolButton*>(prefix + QStringLiteral(".showHide"));
    previous = root.findChild<QToolButton*>(prefix + QStringLiteral(".previous"));
    next = root.findChild<QToolButton*>(prefix + QStringLiteral(".next"));
}

vellora::AdjustmentSlider* PanelControls::slider(const QString& row) const
{
    return panel->findChild<vellora::AdjustmentSlider*>(prefix + QLatin1Char('.') + row + QStringLiteral(".slider"));
}

vellora::AdjustmentReadoutField* PanelControls::readout(const QString& row) const
{
    return panel->findChild<vellora::AdjustmentReadoutField*>(prefix + QLatin1Char('.') + row + QStringLiteral(".readout"));
}

} // namespace vellora_testing
