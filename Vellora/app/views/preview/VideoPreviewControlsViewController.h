#pragma once

#include "Vellora/app/common/Subscriptions.h"
#include "Vellora/app/views/player/PlayerControlsViewController.h"
#include "Vellora/model/ProcessStateData.h"
#include "Vellora/output/VideoPreviewerAssetStateObserver.h"
#include "Vellora/output/VideoPreviewerAssetTimeObserver.h"

#include <QtCore/QPointer>

#include <memory>
#include <optional>

namespace vellora {

class FramePlayer;
class VideoPreviewControlsView;
class VideoPreviewer;
class VideoPreviewerAsset;

// The player of the rate section. It binds the document's frame player
// (whose image shows while there is no up-to-date movie), its video
// previewer (which renders the preview movie in the background) and that
// previewer's movie once it is up to date. The round preview button starts a
// rendering when one can be made and cancels it while it runs, with the
// progress in its title; the transport buttons and the time work on the
// movie only. Transport commands go to the document window controller
// (PlayerControlsViewController). Main thread only.
class VideoPreviewControlsViewController : public PlayerControlsViewController {
    Q_OBJECT

public:
    explicit VideoPreviewControlsViewController(DocumentWindowController& windowController);
    ~VideoPreviewControlsViewController() override;

    VideoPreviewControlsView& controlsView();

    const std::shared_ptr<FramePlayer>& framePlayer() const { return privateFramePlayer; }
    void setFramePlayer(std::shared_ptr<FramePlayer> framePlayer);
    const std::shared_ptr<VideoPreviewer>& videoPreviewer() const { return privateVideoPreviewer; }
    void setVideoPreviewer(std::shared_ptr<VideoPreviewer> videoPreviewer);
    // The movie observed: the previewer's up-to-date one as of its last announcement.
    VideoPreviewerAsset* previewerAsset() const { return privatePreviewerAsset; }

    void refresh();
    void refreshTimeText();
    QString previewTitle() const;
    // The share of a whole rendering done, each step weighted by its usual length.
    static double overallProgress(const ProcessStateData& job);

    bool hasPlayablePreview() const;
    bool canGeneratePreview() const;
    bool canCancelPreview() const;

    static const ActionTable<VideoPreviewControlsViewController>& actions();
    Q_INVOKABLE bool validateUserInterfaceItem(QObject* item) const;

    Q_INVOKABLE void generatePreview(QObject* sender);
    Q_INVOKABLE void cancelPreview(QObject* sender);
    // Generates when a preview can be made, else cancels the one rendering:
    // what the preview button does.
    Q_INVOKABLE void updatePreview(QObject* sender);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    ProcessStateData jobState() const;
    void setPreviewerAsset(VideoPreviewerAsset* asset);
    void subscribe();
    void unsubscribe();
    void startObservingAsset();
    void stopObservingAsset();
    void stateDidChange();
    void startRendering(QObject* sender);
    void cancelRendering(QObject* sender);

    std::shared_ptr<FramePlayer> privateFramePlayer;
    std::shared_ptr<VideoPreviewer> privateVideoPreviewer;
    QPointer<VideoPreviewerAsset> privatePreviewerAsset;
    QPointer<VideoPreviewControlsView> shownView;
    Subscriptions followed;
    VideoPreviewerAssetTimeObserver videoPreviewerAssetTimeObserver;
    VideoPreviewerAssetStateObserver videoPreviewerAssetStateObserver;
    std::optional<bool> previewButtonHidden;
};

} // namespace vellora
