#pragma once

#include "Vellora/app/common/ActionTable.h"
#include "Vellora/app/common/Subscriptions.h"
#include "Vellora/model/DocumentContentSection.h"

#include "Corvane/controls/DynamicToolbarItemSet.h"
#include "Corvane/controls/DynamicTouchBar.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QProgressBar>

#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QWidget;

namespace platform {
class UndoManager;
}

namespace vellora {

class ContentExporter;
class Document;
class DocumentWindowController;
class FrameImporter;
class FramePlayer;
class FramePlayerQueue;
class LuminanceReader;
class NavigablePlayerItem;
class Timelapse;
class VideoPreviewer;

// The base of every section a document window shows (welcome, frames,
// transforms, adjustments, blending, rate, export). It gives a section:
// - its view, made once by makeView() and then set up by setUpInterface();
// - its toolbar item set and touch bar, filled from a kit of standard items;
// - the seven notifications of the document's services and settings, followed
//   while the view is on screen, each delivery scheduling one coalesced
//   reloadInterface();
// - the state tests the window, the document and the player controls ask, and
//   the forwarding actions for undo, redo, reset, section moves and profiles.
// The window controller owns the section. Main thread only.
class DocumentContentViewController : public QObject {
    Q_OBJECT

public:
    explicit DocumentContentViewController(DocumentWindowController& windowController);
    ~DocumentContentViewController() override;

    // The section this controller shows; none for the welcome section.
    virtual std::optional<DocumentContentSection> contentSection() const = 0;
    // "<name>" of the object names of the section's controls ("<name>.<role>").
    QString controlPrefix() const;

    // The section's view, made and set up on first use.
    QWidget* view();
    bool isViewLoaded() const { return !sectionView.isNull(); }
    // The section's busy indicator: made with the view; a section places it
    // in its layout, else it sits in the view's top-left corner.
    QProgressBar* progressIndicator() const { return indicator; }

    DocumentWindowController& documentWindowController() const { return *owner; }
    Document& document() const;
    Timelapse& timelapse() const;
    FrameImporter& frameImporter() const;
    FramePlayer& framePlayer() const;
    FramePlayerQueue& framePlayerQueue() const;
    LuminanceReader& luminanceReader() const;
    VideoPreviewer& videoPreviewer() const;
    ContentExporter& contentExporter() const;
    // The time-lapse's own, so that undo and redo act on the time-lapse.
    platform::UndoManager& undoManager() const;

    const std::shared_ptr<corvane::DynamicToolbarItemSet>& toolbarItemSet() const { return itemSet; }
    corvane::DynamicTouchBar& dynamicTouchBar() { return touchBar; }
    // The window's help menu.
    QMenu* helpMenu() const;

    // The window calls these as the view comes on screen and leaves it:
    // appearing follows the notifications, reloads and prepares the player;
    // disappearing stops following them. Repeated calls change nothing.
    void viewWillAppear();
    void viewDidDisappear();
    bool isOnScreen() const { return appeared; }
    const Subscriptions& subscriptions() const { return followed; }

    // What the window's player commands drive; none in the base.
    virtual NavigablePlayerItem* navigablePlayerItem() const { return nullptr; }
    virtual bool isBusy() const { return isLoading() || isProcessing(); }
    // Importing, playing, or a frame waiting to be drawn.
    virtual bool isLoading() const;
    // A preview, an export or a luminance reading running.
    virtual bool isProcessing() const;

    bool canChangeContentSection() const;
    bool canUndo() const;
    bool canRedo() const;
    bool canResetTransform() const;
    bool canGoToPreviousSection() const;
    bool canGoToNextSection() const;
    bool canContinueToNextStep() const { return canGoToNextSection(); }
    bool canShowProfileWindow() const;

    virtual void windowWillStartLiveResize() {}
    virtual void windowDidEndLiveResize() {}

    static const ActionTable<DocumentContentViewController>& actions();
    // This table's answer, else the window controller's.
    Q_INVOKABLE virtual bool validateUserInterfaceItem(QObject* item) const;

    // Switches to the section of the sender's selected index (a toolbar item
    // group, a segmented control or a combo box: 0 frames ... 5 export).
    Q_INVOKABLE void changeContentSection(QObject* sender);
    Q_INVOKABLE void undo(QObject* sender);
    Q_INVOKABLE void redo(QObject* sender);
    Q_INVOKABLE void resetTransform(QObject* sender);
    Q_INVOKABLE void goToPreviousSection(QObject* sender);
    Q_INVOKABLE void goToNextSection(QObject* sender);
    Q_INVOKABLE void continueToNextStep(QObject* sender);
    Q_INVOKABLE void showProfileWindow(QObject* sender);

    // Reloads the interface now.
    void stateDidChange() { reloadInterface(); }

protected:
    // The section's widgets. The view is owned by this controller.
    virtual QWidget* makeView() = 0;
    // Sets the made view up: setUpViews(), setUpToolbar(), setUpTouchBar(),
    // once each; view() calls it once.
    void setUpInterface();
    // Shows the progress indicator.
    virtual void setUpViews();
    // The layout the editing sections share: back, the section group (the
    // section control on the touch bar) at the section's place between
    // flexible spaces, then profile and help on the toolbar, continue on the
    // touch bar. A section with other items sets up its own.
    virtual void setUpToolbar();
    virtual void setUpTouchBar();
    // Pauses the frame player and an up-to-date preview movie.
    virtual void preparePlayer();
    // The toolbar (with the window title), the touch bar, the progress indicator.
    virtual void reloadInterface();
    // Hidden unless busy.
    virtual void reloadProgressIndicator();
    // The notifications the section follows while on screen; a section may add its own.
    virtual std::vector<Subscription> subscriptionTable() const;

    // The standard toolbar items, appended to toolbarItemSet().
    void addUndoToolbarItem();
    void addRedoToolbarItem();
    void addBackToolbarItem();
    void addSectionGroupToolbarItem(std::optional<int> selectedIndex);
    void addProfileToolbarItem();
    void addHelpToolbarItem();
    void addToolbarFlexibleSpace();
    // The standard touch bar items, appended to the touch bar's last item set.
    void addUndoTouchBarItem();
    void addRedoTouchBarItem();
    void addBackTouchBarItem();
    void addContinueTouchBarItem();
    void addSectionControlTouchBarItem(std::optional<int> selectedIndex);
    void addTouchBarFlexibleSpace();
    // The section's place in the section group and the section control
    // (0 frames ... 5 export); none for the welcome section.
    std::optional<int> sectionIndex() const;

    // The shown section is processing (false without one).
    bool isShownContentProcessing() const;

    // This base's answer (its table, else the window's): the next in line of
    // every section's action table.
    bool validateContentItem(QObject* item) const;

private:
    void addHistoryToolbarItem(const char* toolTipKey, const char* imageName, const char* action);
    void addHistoryTouchBarItem(const char* imageName, const char* action);
    void requestSection(std::optional<int> index);
    void forwardUndo(QObject* sender);
    void forwardRedo(QObject* sender);
    void forwardResetTransform(QObject* sender);
    void forwardGoToPreviousSection(QObject* sender);
    void forwardGoToNextSection(QObject* sender);
    void forwardShowProfileWindow(QObject* sender);
    void switchSection(QObject* sender);
    bool validateWindowItem(QObject* item) const;

    DocumentWindowController* owner;
    QPointer<QWidget> sectionView;
    QPointer<QProgressBar> indicator;
    std::shared_ptr<corvane::DynamicToolbarItemSet> itemSet;
    corvane::DynamicTouchBar touchBar;
    Subscriptions followed;
    bool appeared = false;
};

} // namespace vellora
