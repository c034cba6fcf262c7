#pragma once

#include "Vellora/app/common/ActionTable.h"
#include "Vellora/app/sections/DocumentContentViewController.h"
#include "Vellora/model/DocumentContentSection.h"

#include "Corvane/controls/DynamicToolbar.h"
#include "Platform/appkit/WindowController.h"
#include "Platform/foundation/NotificationCenter.h"

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtWidgets/QDialog>

#include <cstdint>
#include <memory>
#include <optional>

class QKeyEvent;
class QMenu;
class QUrl;

namespace corvane {
class DynamicTouchBar;
}

namespace vellora {

class ContentExporter;
class Document;
class FrameSorter;
class DocumentWindow;
class FrameImporter;
class FramePlayer;
class FramePlayerQueue;
class LuminanceReader;
class ProfileWindowController;
class Timelapse;
class VideoPreviewer;

// Runs the one window of a document: its toolbar and title, the one section
// shown at a time (switched with a cross-fade, never while the shown section
// is processing), the frame player's position and the frame selection kept in
// step, the space and arrow keys, and the rule that a window with a sheet or a
// processing section does not close. Its commands (DocumentWindowCommands.cpp)
// are the actions that menus, keys and the sections send it, each with its
// test in one table. Main thread only.
class DocumentWindowController : public platform::WindowController {
    Q_OBJECT

public:
    explicit DocumentWindowController(Document& document);
    ~DocumentWindowController() override;

    Document& document() const { return *owner; }
    Timelapse& timelapse() const;
    FrameImporter& frameImporter() const;
    FramePlayer& framePlayer() const;
    FramePlayerQueue& framePlayerQueue() const;
    LuminanceReader& luminanceReader() const;
    VideoPreviewer& videoPreviewer() const;
    ContentExporter& contentExporter() const;

    DocumentWindow* documentWindow() const;
    // Where the shown section's view is placed, filling it.
    QWidget* opaqueContentView() const { return contentView; }
    // The menu of the sections' help item.
    QMenu* toolbarItemHelpMenu() const { return helpMenu; }
    corvane::DynamicToolbar& dynamicToolbar() { return toolbarBuilder; }
    // The section on screen (the welcome section while there are no frames).
    DocumentContentViewController* documentContentViewController() const { return content; }
    // The touch bar model of the window: once set to none, it is made anew
    // from the section shown when it is next asked for (none without one).
    corvane::DynamicTouchBar* touchBar();
    void resetTouchBar() { touchBarSection = nullptr; }
    bool holdsTouchBar() const { return touchBarSection; }
    corvane::DynamicTouchBar* makeTouchBar() const;
    // The sheet the window opened and shows now (the profiles sheet), or nullptr.
    QDialog* sheetWindowController() const { return sheet; }
    bool isLiveResizingWindow() const { return liveResizing; }

    // The section last asked for; it comes back once frames arrive.
    DocumentContentSection section() const { return storedSection; }
    void setSection(DocumentContentSection section) { storedSection = section; }

    // The shown section's answers; false without one.
    bool isLoading() const;
    bool isProcessing() const;
    bool hasSheet() const;

    void reloadTitle();
    // The title, then the toolbar's items.
    void reloadToolbar();
    // Switches to `section` (the welcome section while there are no frames);
    // nothing while the shown section is processing.
    void showSection(DocumentContentSection section);
    // Replaces the shown section with `controller`, fading from the old one
    // over two later turns of the main loop; a refused replacement drops it.
    void showContentViewController(std::unique_ptr<DocumentContentViewController> controller);

    // --- Commands: tests ---
    bool canImportFrames() const;
    bool canRemoveSelectedFrames() const;
    bool canSelectPreviousFrame() const;
    bool canSelectNextFrame() const;
    bool canSortFrames() const;
    bool canRevealSelectedFrames() const;
    bool canReduceAmountOfFrames() const;
    bool canPlayPausePlayer() const;
    bool canSeekPlayerFirstFrame() const;
    bool canSeekPlayerPreviousFrame() const;
    bool canSeekPlayerNextFrame() const;
    bool canSeekPlayerLastFrame() const;
    bool canShowProfileWindow() const;
    bool canUndo() const;
    bool canRedo() const;
    bool canResetTransform() const;
    bool canResetAdjustments() const;
    bool canChangeSection() const;
    bool canGoToPreviousSection() const;
    bool canGoToNextSection() const;
    // A sort command's order is being made and not yet applied.
    bool isSortingFrames() const;

    static const ActionTable<DocumentWindowController>& actions();
    // The enabled state of a menu item, toolbar item or button by its action;
    // any action not in the table is disabled.
    Q_INVOKABLE bool validateUserInterfaceItem(QObject* item) const;

    // --- Commands: actions (each runs only when its test passes) ---
    Q_INVOKABLE void importFrames(QObject* sender);
    Q_INVOKABLE void removeSelectedFrames(QObject* sender);
    Q_INVOKABLE void removeToSelectedFrames(QObject* sender);
    Q_INVOKABLE void removeFromSelectedFrames(QObject* sender);
    Q_INVOKABLE void sortFramesByPath(QObject* sender);
    Q_INVOKABLE void sortFramesByFilename(QObject* sender);
    Q_INVOKABLE void sortFramesByCreationDate(QObject* sender);
    Q_INVOKABLE void sortFramesByModificationDate(QObject* sender);
    Q_INVOKABLE void reverseFramesOrder(QObject* sender);
    Q_INVOKABLE void selectPreviousFrame(QObject* sender);
    Q_INVOKABLE void selectNextFrame(QObject* sender);
    Q_INVOKABLE void playPausePlayer(QObject* sender);
    Q_INVOKABLE void seekPlayerFirstFrame(QObject* sender);
    Q_INVOKABLE void seekPlayerPreviousFrame(QObject* sender);
    Q_INVOKABLE void seekPlayerNextFrame(QObject* sender);
    Q_INVOKABLE void seekPlayerLastFrame(QObject* sender);
    Q_INVOKABLE void revealSelectedFrames(QObject* sender);
    Q_INVOKABLE void showProfileWindow(QObject* sender);
    Q_INVOKABLE void undo(QObject* sender);
    Q_INVOKABLE void redo(QObject* sender);
    Q_INVOKABLE void resetTransform(QObject* sender);
    Q_INVOKABLE void resetAdjustments(QObject* sender);
    Q_INVOKABLE void goToPreviousSection(QObject* sender);
    Q_INVOKABLE void goToNextSection(QObject* sender);
    Q_INVOKABLE void goToFramesSection(QObject* sender);
    Q_INVOKABLE void goToTransformsSection(QObject* sender);
    Q_INVOKABLE void goToAdjustmentsSection(QObject* sender);
    Q_INVOKABLE void goToBlendingSection(QObject* sender);
    Q_INVOKABLE void goToPreviewSection(QObject* sender);
    Q_INVOKABLE void goToExportSection(QObject* sender);
    Q_INVOKABLE void reduceAmountOfFramesBy2(QObject* sender);
    Q_INVOKABLE void reduceAmountOfFramesBy3(QObject* sender);
    Q_INVOKABLE void reduceAmountOfFramesBy4(QObject* sender);
    Q_INVOKABLE void reduceAmountOfFramesBy5(QObject* sender);
    Q_INVOKABLE void reduceAmountOfFramesBy10(QObject* sender);
    // The arrow keys step the player.
    Q_INVOKABLE void moveLeft(QObject* sender);
    Q_INVOKABLE void moveRight(QObject* sender);

    // The import sheet's end: with OK, the export is named after the first
    // folder unless it has a name, and the folders are imported.
    void importChosenFolders(const QList<QUrl>& folders);

    // Called by the window.
    void keyDown(QKeyEvent& event);
    void windowDidAppear();
    void windowDidDisappear();
    void windowWillStartLiveResize();
    void windowDidEndLiveResize();
    void windowDidMove();

    // The window's content area on screen, as the window state keeps it and
    // setWindowFrame takes it back.
    QRect windowFrame() const;
    // Puts the window's content area at `frame`, moved and shrunk so that the
    // whole window with its title bar and borders is on a screen that exists.
    void setWindowFrame(const QRect& frame);

Q_SIGNALS:
    // A new section is on screen (its fade has begun).
    void contentViewControllerChanged();
    // The window is closing; the document closes with it.
    void windowWillCloseDocument();

protected:
    // The window with its toolbar, the welcome section, and the followed frames and player.
    void loadWindow() override;
    void windowDidLoad() override;
    bool windowShouldClose() override;
    void windowWillClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The profiles sheet for the document's time-lapse, or nullptr when there is none to show.
    virtual QDialog* makeProfileSheet();

private:
    void setUpWindow();
    // Fits the window's frame again now that the system has framed it, or
    // as soon as it has.
    void refitOnceFramed();
    void fadeContent(DocumentContentViewController* shown, DocumentContentViewController* old);
    void giveUnheldKeysToContent();
    void timelapseDidChangeFrames();
    void framePlayerDidChangeState();
    void updatePlayerIndexFromSelection();
    void updateSelectionFromPlayerIndex();
    bool isNotProcessing() const;

    // Command bodies, run through actions().
    void openImportSheet(QObject* sender);
    void removeSelection(QObject* sender);
    void removeBeforeSelection(QObject* sender);
    void removeAfterSelection(QObject* sender);
    void sortByPath(QObject* sender);
    void sortByFilename(QObject* sender);
    void sortByCreationDate(QObject* sender);
    void sortByModificationDate(QObject* sender);
    void reverseOrder(QObject* sender);
    void selectPrevious(QObject* sender);
    void selectNext(QObject* sender);
    void playPause(QObject* sender);
    void seekFirst(QObject* sender);
    void seekPrevious(QObject* sender);
    void seekNext(QObject* sender);
    void seekLast(QObject* sender);
    void revealSelection(QObject* sender);
    void openProfileSheet(QObject* sender);
    void undoLastChange(QObject* sender);
    void redoLastChange(QObject* sender);
    void resetImageTransform(QObject* sender);
    void resetColorAdjustment(QObject* sender);
    void showPreviousSection(QObject* sender);
    void showNextSection(QObject* sender);
    void showFramesSection(QObject* sender);
    void showTransformsSection(QObject* sender);
    void showAdjustmentsSection(QObject* sender);
    void showBlendingSection(QObject* sender);
    void showPreviewSection(QObject* sender);
    void showExportSection(QObject* sender);
    void reduceBy2(QObject* sender);
    void reduceBy3(QObject* sender);
    void reduceBy4(QObject* sender);
    void reduceBy5(QObject* sender);
    void reduceBy10(QObject* sender);
    void run(const char* action, QObject* sender);

    Document* owner;
    QWidget* contentView = nullptr;
    QMenu* helpMenu = nullptr;
    QPointer<DocumentContentViewController> content;
    // A section asked for whose fade has not begun yet.
    QPointer<DocumentContentViewController> pendingContent;
    // The section whose touch bar the window holds; none once reset.
    QPointer<DocumentContentViewController> touchBarSection;
    QPointer<QDialog> sheet;
    // The controller of the last profiles sheet opened, replaced by the next one.
    std::unique_ptr<ProfileWindowController> profileSheet;
    std::shared_ptr<FrameSorter> frameSorter;
    corvane::DynamicToolbar toolbarBuilder;
    bool liveResizing = false;
    // A frame was set before the system had framed the window.
    bool refitWhenFramed = false;
    DocumentContentSection storedSection = DocumentContentSection::frames;
    std::optional<platform::NotificationCenter::ObserverToken> framesToken;
    std::optional<platform::NotificationCenter::ObserverToken> playerToken;
    // The frame the player and the selection were last brought to together;
    // none before the first frames.
    std::optional<std::int64_t> frameInStep;
};

} // namespace vellora
