/*
 * Binding an object or hearing one of its notifications ends in refresh(), which reads the
 * previewer's state afresh and writes it to the views. State notifications arrive through
 * followed, changes of the movie itself through two asset observers, which move along when the
 * previewer offers another movie. Objects bound before the view is loaded are only kept;
 * viewDidLoad() passes them on. Preview commands come from the action table or the round button
 * and meet in startRendering() and cancelRendering(), which test the previewer's state themselves.
 */
#include "Vellora/app/views/preview/VideoPreviewControlsViewController.h"

#include "Vellora/app/DocumentWindowActions.h"
#include "Vellora/app/views/buttons/CircularButton.h"
#include "Vellora/app/views/preview/VideoPreviewControlsView.h"
#include "Vellora/app/views/preview/VideoPreviewEditorView.h"
#include "Vellora/app/views/preview/VideoPreviewSliderView.h"
#include "Vellora/model/TextLocalizer.h"
#include "Vellora/output/FramePlayer.h"
#include "Vellora/output/FramePlayerQueue.h"
#include "Vellora/output/VideoPreviewer.h"

#include "Corvane/controls/SymbolOrNamedImage.h"
#include "Corvane/controls/ViewHelpers.h"
#include "Corvane/controls/WindowHelpers.h"
#include "Corvane/foundation/text/DoubleExtensions.h"
#include "Corvane/graphics/MediaTimeExtensions.h"

#include <QtWidgets/QLabel>

namespace vellora {

namespace {

using Actions = DocumentWindowActions;
using Step = ProcessStateData::Step;

} // namespace

// One callback serves both notifications, so a change of the frame player also rechecks which
// movie the previewer offers.
VideoPreviewControlsViewController::VideoPreviewControlsViewController(DocumentWindowController& windowController)
    : PlayerControlsViewController(windowController)
    , followed([this] { stateDidChange(); })
{
}

VideoPreviewControlsViewController::~VideoPreviewControlsViewController()
{
    // Ends the notifications and both asset observers while every member their callbacks use still
    // exists.
    unsubscribe();
}

VideoPreviewControlsView& VideoPreviewControlsViewController::controlsView()
{
    // shownView is set only in loadView(), so loading has to come before the pointer is
    // dereferenced.
    forceLoadIfNeeded();
    return *shownView;
}

void VideoPreviewControlsViewController::loadView()
{
    shownView = new VideoPreviewControlsView;
    setView(shownView);
    connectTransport(transportButtons(*shownView));
    // Held weakly: a click after the controls have gone does nothing.
    connect(&shownView->previewView(), &QAbstractButton::clicked, this, [controls = QPointer<VideoPreviewControlsViewController>(this)] {
        if (controls)
            controls->updatePreview(&controls->shownView->previewView());
    });
}

void VideoPreviewControlsViewController::viewDidLoad()
{
    // The setters skip the child views while shownView is null, so whatever was bound before
    // loading is handed over here.
    shownView->editorView().setFramePlayer(privateFramePlayer);
    shownView->editorView().setVideoPreviewer(privateVideoPreviewer);
    shownView->sliderView().setPreviewer(privateVideoPreviewer);
    refresh();
}

void VideoPreviewControlsViewController::setFramePlayer(std::shared_ptr<FramePlayer> framePlayer)
{
    if (framePlayer == privateFramePlayer)
        return;
    // The old player is still held at this point, so its subscription ends before the last
    // reference to it may go.
    unsubscribe();
    privateFramePlayer = std::move(framePlayer);
    if (shownView)
        shownView->editorView().setFramePlayer(privateFramePlayer);
    subscribe();
    refresh();
}

void VideoPreviewControlsViewController::setVideoPreviewer(std::shared_ptr<VideoPreviewer> videoPreviewer)
{
    if (videoPreviewer == privateVideoPreviewer)
        return;
    unsubscribe();
    privateVideoPreviewer = std::move(videoPreviewer);
    // Set directly and not through setPreviewerAsset(): the observers are already stopped, and
    // subscribe() below starts them on the new movie.
    privatePreviewerAsset = privateVideoPreviewer ? privateVideoPreviewer->asset() : nullptr;
    if (shownView) {
        shownView->editorView().setVideoPreviewer(privateVideoPreviewer);
        shownView->sliderView().setPreviewer(privateVideoPreviewer);
    }
    subscribe();
    refresh();
}

void VideoPreviewControlsViewController::setPreviewerAsset(VideoPreviewerAsset* asset)
{
    // A destroyed movie reads as null here, so a new one placed at the same address still counts
    // as a change.
    if (asset == privatePreviewerAsset.data())
        return;
    // The observers leave the old movie before the pointer changes. With a null movie they are not
    // started again.
    stopObservingAsset();
    privatePreviewerAsset = asset;
    startObservingAsset();
    refresh();
}

void VideoPreviewControlsViewController::subscribe()
{
    // Holds no, one or two entries, depending on what is bound. The raw pointers stay valid
    // because the controller shares ownership of both objects.
    std::vector<Subscription> table;
    if (privateFramePlayer)
        table.push_back({FramePlayerQueue::didChangeStateNotification(), privateFramePlayer.get()});
    if (privateVideoPreviewer)
        table.push_back({VideoPreviewer::didChangeStateNotification(), privateVideoPreviewer.get()});
    followed.subscribe(table);
    startObservingAsset();
}

void VideoPreviewControlsViewController::unsubscribe()
{
    followed.unsubscribe();
    stopObservingAsset();
}

void VideoPreviewControlsViewController::startObservingAsset()
{
    VideoPreviewerAsset* asset = privatePreviewerAsset;
    if (!asset)
        return;
    // While the movie plays the time and the cursor move at the observer's rate.
    videoPreviewerAssetTimeObserver.asset = asset;
    videoPreviewerAssetTimeObserver.observe<VideoPreviewControlsViewController>(this, [](auto& controls) { controls.refresh(); });
    videoPreviewerAssetStateObserver.asset = asset;
    videoPreviewerAssetStateObserver.observe<VideoPreviewControlsViewController>(this, [](auto& controls) { controls.refresh(); });
}

void VideoPreviewControlsViewController::stopObservingAsset()
{
    videoPreviewerAssetTimeObserver.unobserve();
    videoPreviewerAssetStateObserver.unobserve();
}

void VideoPreviewControlsViewController::stateDidChange()
{
    // Any state change can bring, replace or remove the movie. The refresh that follows is needed
    // for changes that leave the movie the same, such as rendering progress.
    setPreviewerAsset(privateVideoPreviewer ? privateVideoPreviewer->asset() : nullptr);
    refresh();
}

ProcessStateData VideoPreviewControlsViewController::jobState() const
{
    // Without a previewer callers get a default-constructed state and need no null check.
    return privateVideoPreviewer ? privateVideoPreviewer->state() : ProcessStateData();
}

double VideoPreviewControlsViewController::overallProgress(const ProcessStateData& job)
{
    struct Share {
        double weight;
        double base;
    };
    // Each base is the sum of the weights before it, so the total does not jump between steps:
    // deflickering ends at 0.09 + 0.01 = 0.1, where exporting begins. Exporting half done gives
    // 0.5 * 0.89 + 0.1 = 0.545, and finalizing ends at 1. A step without a case of its own keeps
    // this first share.
    Share share{0.01, 0};
    switch (static_cast<ProcessStateData::StepCases::Case>(job.step)) {
    case Step::preparing: share = {0.01, 0}; break;
    case Step::deflickering: share = {0.09, 0.01}; break;
    case Step::exporting: share = {0.89, 0.1}; break;
    case Step::finalizing: share = {0.01, 0.99}; break;
    }
    return job.progress * share.weight + share.base;
}

QString VideoPreviewControlsViewController::previewTitle() const
{
    // Read once, so the check and the percentage describe the same moment.
    const ProcessStateData job = jobState();
    if (!job.isProcessing())
        return TextLocalizer::localize("RateContentGenerateVideoTitle");
    return TextLocalizer::localize("RateContentGeneratingVideoTitle") + QStringLiteral(" : ") + corvane::formatPercent(overallProgress(job));
}

void VideoPreviewControlsViewController::refresh()
{
    if (!shownView)
        return;
    VideoPreviewControlsView& view = *shownView;
    const ProcessStateData job = jobState();
    // Asked of the previewer and not taken from privatePreviewerAsset, so a movie that has gone
    // out of date is not shown as playable before its notification arrives.
    VideoPreviewerAsset* movie = privateVideoPreviewer ? privateVideoPreviewer->asset() : nullptr;

    refreshTransport(transportButtons(view), movie != nullptr, movie && movie->isPlaying());
    view.timeTextField().setHidden(!movie);
    corvane::setAlphaValue(view.infoTextField(), movie ? 1.0 : 0.5);
    refreshTimeText();

    CircularButton& button = view.previewView();
    const bool rendering = job.isProcessing();
    const QString title = previewTitle();
    button.setText(title);
    // The accessible name follows the text, so a screen reader is given the progress too.
    button.setAccessibleName(title);
    setImage(button, rendering ? QStringLiteral("xmark") : QStringLiteral("video"));
    // A movie alone is not enough to hide the button: while a rendering runs it has to stay,
    // because it is the way to cancel.
    const bool hidden = movie && !rendering;
    // Empty until the first refresh, so that one always applies the state. Later refreshes, which
    // keep coming while the movie plays, start a fade only when the value flips.
    if (previewButtonHidden != hidden) {
        previewButtonHidden = hidden;
        corvane::setWithAnimation(button, CircularButton::fadeSeconds, hidden);
    }
}

void VideoPreviewControlsViewController::refreshTimeText()
{
    if (!shownView)
        return;
    VideoPreviewerAsset* movie = privateVideoPreviewer ? privateVideoPreviewer->asset() : nullptr;
    if (!movie) {
        // refresh() hides the label without a movie, but the text is reset as well, so no time of
        // an earlier movie remains in it.
        shownView->timeTextField().setText(corvane::hhmmssDesc(platform::MediaTime::zero()));
        return;
    }
    // The movie is made at a rate of its own and played at the chosen one, so
    // its own clock runs at the user's rate; the time shown is the time-lapse's.
    const double rate = movie->userRate();
    const platform::MediaTime movieTime = movie->currentTime();
    // At a user rate of 2, a movie time of 4 s is shown as 4 * 1/2 = 2 s. A rate of zero or less
    // cannot be divided by, so the movie's own time is shown then.
    shownView->timeTextField().setText(corvane::hhmmssmsDesc(rate > 0 ? platform::MediaTime::multiplyByFloat64(movieTime, 1 / rate) : movieTime));
}

bool VideoPreviewControlsViewController::hasPlayablePreview() const
{
    return privateVideoPreviewer && privateVideoPreviewer->asset();
}

bool VideoPreviewControlsViewController::canGeneratePreview() const
{
    return privateVideoPreviewer && privateVideoPreviewer->canGeneratePreview();
}

bool VideoPreviewControlsViewController::canCancelPreview() const
{
    return privateVideoPreviewer && privateVideoPreviewer->isProcessing();
}

const ActionTable<VideoPreviewControlsViewController>& VideoPreviewControlsViewController::actions()
{
    using C = VideoPreviewControlsViewController;
    // Built on the first call and shared by all controllers: it holds member pointers only, and
    // the controller is passed in with each validate() or perform().
    static const ActionTable<C> table{{
        {Actions::generatePreview, &C::startRendering, &C::canGeneratePreview},
        {Actions::cancelPreview, &C::cancelRendering, &C::canCancelPreview},
    }, &C::validateTransportItem};
    return table;
}

bool VideoPreviewControlsViewController::validateUserInterfaceItem(QObject* item) const
{
    return actions().validate(*this, item);
}

void VideoPreviewControlsViewController::generatePreview(QObject* sender)
{
    actions().perform(*this, Actions::generatePreview, sender);
}

void VideoPreviewControlsViewController::cancelPreview(QObject* sender)
{
    actions().perform(*this, Actions::cancelPreview, sender);
}

void VideoPreviewControlsViewController::updatePreview(QObject* sender)
{
    if (!privateVideoPreviewer)
        return;
    // When neither condition holds, a click does nothing.
    if (privateVideoPreviewer->canGeneratePreview())
        startRendering(sender);
    else if (privateVideoPreviewer->isProcessing())
        cancelRendering(sender);
}

void VideoPreviewControlsViewController::startRendering(QObject*)
{
    QWidget* window = shownView ? shownView->window() : nullptr;
    // Nothing is rendered while the view is outside a window or when endEditing() reports failure.
    if (!window || !corvane::endEditing(*window))
        return;
    // Tested after editing has ended, so a change of the previewer's state made by ending it is
    // taken into account.
    if (privateVideoPreviewer && privateVideoPreviewer->canGeneratePreview())
        privateVideoPreviewer->generatePreview();
}

void VideoPreviewControlsViewController::cancelRendering(QObject*)
{
    // The rendering may have finished since the caller's own check, so the state is asked again
    // right before cancelling.
    if (privateVideoPreviewer && privateVideoPreviewer->isProcessing())
        privateVideoPreviewer->cancelPreview();
}

} // namespace vellora
