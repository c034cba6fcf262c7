#pragma once

#include "Vellora/app/sections/DocumentContentViewController.h"
#include "Vellora/app/sections/frames/FramePreviewLoader.h"
#include "Vellora/model/TimelapseFrame.h"

#include "Platform/foundation/NotificationCenter.h"

#include <memory>
#include <optional>

class QMenu;

namespace vellora {

class FramesDisplayViewController;
class FramesView;

// The section where the user reviews the imported frames: a list or a grid
// of the frames (as the "PreferesDisplaysFramesAsGrid" preference says, in
// every window at once), and beside it the first selected frame (else the
// first frame) as a stack of cards, with the number of frames and the
// frame's size. The frame commands (import, removing, reducing, sorting,
// revealing) are the window's: this section's items send them to the window
// controller, which validates and runs them.
class FramesSection : public DocumentContentViewController {
    Q_OBJECT

public:
    static constexpr const char* changeDisplaysAsGridAction = "changeDisplaysAsGrid";

    explicit FramesSection(DocumentWindowController& windowController);
    ~FramesSection() override;

    std::optional<DocumentContentSection> contentSection() const override { return DocumentContentSection::frames; }

    FramesView* framesView() const { return shownView; }
    // The list or grid shown, made on first use.
    FramesDisplayViewController& framesDisplayViewController();
    QMenu* sortOptionsMenu() const { return sortMenu; }
    QMenu* filterOptionsMenu() const { return filterMenu; }

    // A preview is being loaded.
    bool isLoadingFrameItem() const { return previewLoader.isLoading(); }
    const std::optional<TimelapseFrame>& loadedFrameItem() const { return requestedFrame; }
    bool isBusy() const override;

    bool canChangeDisplaysAsGrid() const { return true; }
    static const ActionTable<FramesSection>& actions();
    Q_INVOKABLE bool validateUserInterfaceItem(QObject* item) const override;
    // Inverts the list/grid preference; every window's frames section follows.
    Q_INVOKABLE void changeDisplaysAsGrid(QObject* sender);

    // Keys of the list and grid: step the selection, remove the selection.
    void moveLeft(QObject* sender);
    void moveRight(QObject* sender);
    void deleteBackward(QObject* sender);

    void windowWillStartLiveResize() override;
    void windowDidEndLiveResize() override;

protected:
    QWidget* makeView() override;
    void setUpViews() override;
    void setUpToolbar() override;
    void setUpTouchBar() override;
    void preparePlayer() override;
    void reloadInterface() override;
    std::vector<Subscription> subscriptionTable() const override;

private:
    void switchDisplays(QObject* sender);
    // Starts loading the preview when the frame to preview changed.
    void reloadFrameItem();
    void showPreview(const FramePreview& preview);
    // Shows the grid or the list, as the preference says, fading from the other.
    void reloadFramesDisplay();
    std::unique_ptr<FramesDisplayViewController> makeDisplay() const;
    QMenu* makeMenu(const QString& objectName, std::initializer_list<std::pair<const char*, const char*>> items);
    void userDefaultsDidSetKey(const platform::Notification& notification);

    FramesView* shownView = nullptr;
    std::unique_ptr<FramesDisplayViewController> display;
    QMenu* sortMenu = nullptr;
    QMenu* filterMenu = nullptr;
    FramePreviewLoader previewLoader;
    std::optional<TimelapseFrame> requestedFrame;
    std::optional<platform::NotificationCenter::ObserverToken> userDefaultsDidSetKeySubscriber;
};

} // namespace vellora
