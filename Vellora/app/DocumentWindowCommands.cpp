// The document window's commands: the tests that enable them and the actions
// that menus, keys, toolbar items and the sections send to the window controller.

#include "Vellora/app/Document.h"
#include "Vellora/app/DocumentWindowActions.h"
#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/ImportAccessoryViewController.h"
#include "Vellora/app/common/DialogStartFolder.h"
#include "Vellora/app/profiles/ProfileWindowController.h"
#include "Vellora/app/sections/DocumentContentViewController.h"
#include "Vellora/model/FrameImporter.h"
#include "Vellora/model/FrameSorter.h"
#include "Vellora/model/SettingsKeys.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/output/NavigablePlayerItem.h"

#include "Corvane/foundation/files/FinderCollator.h"
#include "Corvane/foundation/files/URLHelpers.h"
#include "Platform/appkit/Sheet.h"
#include "Platform/desktop/FileViewer.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtWidgets/QDialog>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>

#include <memory>

namespace vellora {

namespace {

using Actions = DocumentWindowActions;

// Orders frames by a name, in Finder order: each frame's name becomes its
// collation key once, through a collator of each key function's own (one is
// used from one thread at a time).
auto byName(QString (*nameOf)(const TimelapseFrame&))
{
    // Two lambdas are nested: calling the outer one makes a key function with a new collator, and
    // calling the inner one turns a frame into its key. The shared pointer keeps the inner lambda
    // copyable, but copies of one key function share one collator. To work on several threads,
    // call the outer lambda once for each.
    return [nameOf] {
        auto collator = std::make_shared<corvane::FinderCollator>();
        return [collator, nameOf](const TimelapseFrame& frame) { return collator->sortKey(nameOf(frame)); };
    };
}

// Orders frames by a date of theirs, oldest first, as the dates compare;
// frames of the same date keep their order. The dates themselves are the
// keys: a conversion of each to a count since the epoch would ask the time
// zone for every frame.
auto byDate(const QDateTime& (TimelapseFrame::*dateOf)() const)
{
    // Has the same two levels as byName, so the sorter can be given either. No state needs to be
    // made for each key function here. The inner lambda returns the date by value although the
    // getter returns a reference, so a key does not depend on its frame staying in place.
    return [dateOf] { return [dateOf](const TimelapseFrame& frame) { return (frame.*dateOf)(); }; };
}

// A URL that is not a local file gives an empty path, so such frames would share one key.
QString pathOf(const TimelapseFrame& frame)
{
    return frame.url().toLocalFile();
}

// Leaves the folder out: frames of different folders may get equal keys here, where pathOf tells
// them apart.
QString titleOf(const TimelapseFrame& frame)
{
    return corvane::lastPathTitle(frame.url());
}

// A folder chooser that takes several folders at once: the chooser's own
// views select one folder only unless told otherwise. The import options sit
// below the views, in the chooser's own layout.
QFileDialog* makeImportPanel()
{
    // Created without a parent or an owner; the delete-on-close attribute below is what frees it.
    auto* panel = new QFileDialog;
    panel->setObjectName(QStringLiteral("importPanel"));
    panel->setWindowTitle(TextLocalizer::localize(QStringLiteral("ImportPanelTitle")));
    // The steps below that reach into the chooser's item views and grid layout need Qt's own
    // dialog, as a native one offers neither. Keep this option ahead of them.
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setOption(QFileDialog::ShowDirsOnly);
    panel->setFileMode(QFileDialog::Directory);
    panel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // The panel is gone some time after it closes, so whoever keeps a pointer to it needs one that
    // notices, as openImportSheet does with QPointer.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    DialogStartFolder::follow(*panel, SettingsKeys::lastImportFolderURL());
    for (auto* folders : panel->findChildren<QAbstractItemView*>())
        folders->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The panel owns the accessory's controller, so it lives while the panel is up.
    auto* accessory = new ImportAccessoryViewController(panel);
    // rowCount() is one past the last row, so the options get a new row over the full width: in a
    // grid of 4 rows and 3 columns they go to row 4, column 0, spanning 1 row and 3 columns.
    // Without a grid there is no place for them, and qFatal ends the program.
    if (auto* grid = qobject_cast<QGridLayout*>(panel->layout()))
        grid->addWidget(accessory->view(), grid->rowCount(), 0, 1, grid->columnCount());
    else
        qFatal("The folder chooser has no grid layout");
    return panel;
}

} // namespace

// A window that shows no section yet counts as idle, so the null check is part of the answer and
// not only a guard.
bool DocumentWindowController::isNotProcessing() const
{
    return !content || !content->isProcessing();
}

bool DocumentWindowController::canImportFrames() const
{
    return isNotProcessing();
}

bool DocumentWindowController::canRemoveSelectedFrames() const
{
    return !timelapse().selection().isEmpty();
}

// Guards two actions: selecting the previous frame and removing the frames before the selection.
// Both need a first selected index of at least 1. A selection starting at 0 has nothing before it,
// and an empty one has no first index at all.
bool DocumentWindowController::canSelectPreviousFrame() const
{
    const auto first = timelapse().selection().first();
    return isNotProcessing() && first && *first >= 1;
}

bool DocumentWindowController::canSelectNextFrame() const
{
    const auto last = timelapse().selection().last();
    // With 6 frames, a last selected index of 4 passes, as 5 < 6, and 5 fails, as 6 < 6 does not
    // hold. The cast keeps the comparison between signed numbers. The test also guards
    // removeAfterSelection, which relies on there being both a last index and a frame after it.
    return isNotProcessing() && last && *last + 1 < static_cast<int>(timelapse().frames().size());
}

bool DocumentWindowController::canSortFrames() const
{
    // Needs frames and no processing, just as changing the section does; a change to
    // canChangeSection therefore changes the sorts and the reversal too.
    return canChangeSection();
}

bool DocumentWindowController::canRevealSelectedFrames() const
{
    return !timelapse().selection().isEmpty();
}

bool DocumentWindowController::canReduceAmountOfFrames() const
{
    return !timelapse().frames().empty();
}

namespace {

// The shown section's player item answers `test`, and nothing is processing.
template <typename Test>
bool playerItemCan(const DocumentContentViewController* content, Test test)
{
    // The order matters: content is checked for null before it is asked anything, and its item is
    // checked before the test is called on it. The player steps further down dereference both
    // without checks of their own and count on this answer.
    if (!content || content->isProcessing())
        return false;
    const NavigablePlayerItem* item = content->navigablePlayerItem();
    return item && (item->*test)();
}

} // namespace

bool DocumentWindowController::canPlayPausePlayer() const
{
    return playerItemCan(content, &NavigablePlayerItem::canPlayPause);
}

bool DocumentWindowController::canSeekPlayerFirstFrame() const
{
    return playerItemCan(content, &NavigablePlayerItem::canSeekFirstFrame);
}

bool DocumentWindowController::canSeekPlayerPreviousFrame() const
{
    return playerItemCan(content, &NavigablePlayerItem::canSeekPreviousFrame);
}

bool DocumentWindowController::canSeekPlayerNextFrame() const
{
    return playerItemCan(content, &NavigablePlayerItem::canSeekNextFrame);
}

bool DocumentWindowController::canSeekPlayerLastFrame() const
{
    return playerItemCan(content, &NavigablePlayerItem::canSeekLastFrame);
}

// The sheet test keeps a second sheet from being opened over one already up.
bool DocumentWindowController::canShowProfileWindow() const
{
    return !hasSheet() && isNotProcessing();
}

bool DocumentWindowController::canUndo() const
{
    return isNotProcessing() && timelapse().undoManager().canUndo();
}

bool DocumentWindowController::canRedo() const
{
    return isNotProcessing() && timelapse().undoManager().canRedo();
}

bool DocumentWindowController::canResetTransform() const
{
    // A default-constructed value stands for "nothing changed", and the reset step sets the same
    // value, so the command has nothing left to do afterwards. Adjustments work alike.
    return isNotProcessing() && timelapse().imageTransform() != ImageTransform();
}

bool DocumentWindowController::canResetAdjustments() const
{
    return isNotProcessing() && timelapse().colorAdjustment() != ColorAdjustment();
}

bool DocumentWindowController::canChangeSection() const
{
    return isNotProcessing() && !timelapse().frames().empty();
}

bool DocumentWindowController::canGoToPreviousSection() const
{
    // previous() has no value at the first section. showPreviousSection dereferences it unchecked,
    // so this test has to hold when that step runs; next() and showNextSection are paired in the
    // same way.
    return canChangeSection() && storedSection.previous().has_value();
}

bool DocumentWindowController::canGoToNextSection() const
{
    return canChangeSection() && storedSection.next().has_value();
}

// Links an action's name to the step that does the work and the test that enables it. A step may
// assume what its test has established, such as a non-empty selection, so loosening a test means
// looking at the steps in its rows. Some tests serve several rows: canSelectPreviousFrame also
// stands beside removeBeforeSelection, and canSelectNextFrame beside removeAfterSelection.
const ActionTable<DocumentWindowController>& DocumentWindowController::actions()
{
    using C = DocumentWindowController;
    // Built on the first call and then shared by all controllers. That works because the rows hold
    // member pointers and no object; validate and perform are given the controller each time.
    static const ActionTable<C> table{
        {Actions::importFrames, &C::openImportSheet, &C::canImportFrames},
        {Actions::removeSelectedFrames, &C::removeSelection, &C::canRemoveSelectedFrames},
        {Actions::removeToSelectedFrames, &C::removeBeforeSelection, &C::canSelectPreviousFrame},
        {Actions::removeFromSelectedFrames, &C::removeAfterSelection, &C::canSelectNextFrame},
        {Actions::sortFramesByPath, &C::sortByPath, &C::canSortFrames},
        {Actions::sortFramesByFilename, &C::sortByFilename, &C::canSortFrames},
        {Actions::sortFramesByCreationDate, &C::sortByCreationDate, &C::canSortFrames},
        {Actions::sortFramesByModificationDate, &C::sortByModificationDate, &C::canSortFrames},
        {Actions::reverseFramesOrder, &C::reverseOrder, &C::canSortFrames},
        {Actions::selectPreviousFrame, &C::selectPrevious, &C::canSelectPreviousFrame},
        {Actions::selectNextFrame, &C::selectNext, &C::canSelectNextFrame},
        {Actions::playPausePlayer, &C::playPause, &C::canPlayPausePlayer},
        {Actions::seekPlayerFirstFrame, &C::seekFirst, &C::canSeekPlayerFirstFrame},
        {Actions::seekPlayerPreviousFrame, &C::seekPrevious, &C::canSeekPlayerPreviousFrame},
        {Actions::seekPlayerNextFrame, &C::seekNext, &C::canSeekPlayerNextFrame},
        {Actions::seekPlayerLastFrame, &C::seekLast, &C::canSeekPlayerLastFrame},
        {Actions::revealSelectedFrames, &C::revealSelection, &C::canRevealSelectedFrames},
        {Actions::showProfileWindow, &C::openProfileSheet, &C::canShowProfileWindow},
        {Actions::undo, &C::undoLastChange, &C::canUndo},
        {Actions::redo, &C::redoLastChange, &C::canRedo},
        {Actions::resetTransform, &C::resetImageTransform, &C::canResetTransform},
        {Actions::resetAdjustments, &C::resetColorAdjustment, &C::canResetAdjustments},
        {Actions::goToPreviousSection, &C::showPreviousSection, &C::canGoToPreviousSection},
        {Actions::goToNextSection, &C::showNextSection, &C::canGoToNextSection},
        {Actions::goToFramesSection, &C::showFramesSection, &C::canChangeSection},
        {Actions::goToTransformsSection, &C::showTransformsSection, &C::canChangeSection},
        {Actions::goToAdjustmentsSection, &C::showAdjustmentsSection, &C::canChangeSection},
        {Actions::goToBlendingSection, &C::showBlendingSection, &C::canChangeSection},
        {Actions::goToPreviewSection, &C::showPreviewSection, &C::canChangeSection},
        {Actions::goToExportSection, &C::showExportSection, &C::canChangeSection},
        {Actions::reduceAmountOfFramesBy2, &C::reduceBy2, &C::canReduceAmountOfFrames},
        {Actions::reduceAmountOfFramesBy3, &C::reduceBy3, &C::canReduceAmountOfFrames},
        {Actions::reduceAmountOfFramesBy4, &C::reduceBy4, &C::canReduceAmountOfFrames},
        {Actions::reduceAmountOfFramesBy5, &C::reduceBy5, &C::canReduceAmountOfFrames},
        {Actions::reduceAmountOfFramesBy10, &C::reduceBy10, &C::canReduceAmountOfFrames},
    };
    return table;
}

bool DocumentWindowController::validateUserInterfaceItem(QObject* item) const
{
    return actions().validate(*this, item);
}

// The invocable methods below go through the table here instead of calling their steps directly,
// so the pairing of name, step and test is written down in one place.
void DocumentWindowController::run(const char* action, QObject* sender)
{
    actions().perform(*this, action, sender);
}

// From here on there is one invocable method for each row of the table, in the same order, each
// passing on its own name. A new command needs a constant, a row, a step, a test and a method
// here.
void DocumentWindowController::importFrames(QObject* sender) { run(Actions::importFrames, sender); }
void DocumentWindowController::removeSelectedFrames(QObject* sender) { run(Actions::removeSelectedFrames, sender); }
void DocumentWindowController::removeToSelectedFrames(QObject* sender) { run(Actions::removeToSelectedFrames, sender); }
void DocumentWindowController::removeFromSelectedFrames(QObject* sender) { run(Actions::removeFromSelectedFrames, sender); }
void DocumentWindowController::sortFramesByPath(QObject* sender) { run(Actions::sortFramesByPath, sender); }
void DocumentWindowController::sortFramesByFilename(QObject* sender) { run(Actions::sortFramesByFilename, sender); }
void DocumentWindowController::sortFramesByCreationDate(QObject* sender) { run(Actions::sortFramesByCreationDate, sender); }
void DocumentWindowController::sortFramesByModificationDate(QObject* sender) { run(Actions::sortFramesByModificationDate, sender); }
void DocumentWindowController::reverseFramesOrder(QObject* sender) { run(Actions::reverseFramesOrder, sender); }
void DocumentWindowController::selectPreviousFrame(QObject* sender) { run(Actions::selectPreviousFrame, sender); }
void DocumentWindowController::selectNextFrame(QObject* sender) { run(Actions::selectNextFrame, sender); }
void DocumentWindowController::playPausePlayer(QObject* sender) { run(Actions::playPausePlayer, sender); }
void DocumentWindowController::seekPlayerFirstFrame(QObject* sender) { run(Actions::seekPlayerFirstFrame, sender); }
void DocumentWindowController::seekPlayerPreviousFrame(QObject* sender) { run(Actions::seekPlayerPreviousFrame, sender); }
void DocumentWindowController::seekPlayerNextFrame(QObject* sender) { run(Actions::seekPlayerNextFrame, sender); }
void DocumentWindowController::seekPlayerLastFrame(QObject* sender) { run(Actions::seekPlayerLastFrame, sender); }
void DocumentWindowController::revealSelectedFrames(QObject* sender) { run(Actions::revealSelectedFrames, sender); }
void DocumentWindowController::showProfileWindow(QObject* sender) { run(Actions::showProfileWindow, sender); }
void DocumentWindowController::undo(QObject* sender) { run(Actions::undo, sender); }
void DocumentWindowController::redo(QObject* sender) { run(Actions::redo, sender); }
void DocumentWindowController::resetTransform(QObject* sender) { run(Actions::resetTransform, sender); }
void DocumentWindowController::resetAdjustments(QObject* sender) { run(Actions::resetAdjustments, sender); }
void DocumentWindowController::goToPreviousSection(QObject* sender) { run(Actions::goToPreviousSection, sender); }
void DocumentWindowController::goToNextSection(QObject* sender) { run(Actions::goToNextSection, sender); }
void DocumentWindowController::goToFramesSection(QObject* sender) { run(Actions::goToFramesSection, sender); }
void DocumentWindowController::goToTransformsSection(QObject* sender) { run(Actions::goToTransformsSection, sender); }
void DocumentWindowController::goToAdjustmentsSection(QObject* sender) { run(Actions::goToAdjustmentsSection, sender); }
void DocumentWindowController::goToBlendingSection(QObject* sender) { run(Actions::goToBlendingSection, sender); }
void DocumentWindowController::goToPreviewSection(QObject* sender) { run(Actions::goToPreviewSection, sender); }
void DocumentWindowController::goToExportSection(QObject* sender) { run(Actions::goToExportSection, sender); }
void DocumentWindowController::reduceAmountOfFramesBy2(QObject* sender) { run(Actions::reduceAmountOfFramesBy2, sender); }
void DocumentWindowController::reduceAmountOfFramesBy3(QObject* sender) { run(Actions::reduceAmountOfFramesBy3, sender); }
void DocumentWindowController::reduceAmountOfFramesBy4(QObject* sender) { run(Actions::reduceAmountOfFramesBy4, sender); }
void DocumentWindowController::reduceAmountOfFramesBy5(QObject* sender) { run(Actions::reduceAmountOfFramesBy5, sender); }
void DocumentWindowController::reduceAmountOfFramesBy10(QObject* sender) { run(Actions::reduceAmountOfFramesBy10, sender); }

void DocumentWindowController::openImportSheet(QObject*)
{
    if (!window())
        return;
    QFileDialog* panel = makeImportPanel();
    // The raw pointer opens the sheet, and the callback keeps a QPointer under the same name. The
    // panel deletes itself on closing, so the callback may find it gone and then imports nothing,
    // as it does when the sheet is cancelled. It also uses this, so the controller must still
    // exist when the sheet ends.
    platform::Sheet::begin(panel, window(), [this, panel = QPointer<QFileDialog>(panel)](int code) {
        if (!panel || code != QDialog::Accepted)
            return;
        importChosenFolders(panel->selectedUrls());
    });
}

// Takes plain URLs and knows nothing of the panel, so folders can be imported without a sheet.
void DocumentWindowController::importChosenFolders(const QList<QUrl>& folders)
{
    owner->importChosenFrames(folders);
}

void DocumentWindowController::removeSelection(QObject*)
{
    timelapse().removeFrames(timelapse().selection());
}

void DocumentWindowController::removeBeforeSelection(QObject*)
{
    // The second bound is left out of the range: with frames 3 and 5 selected it is 0 to 3, which
    // removes 0, 1 and 2 and leaves the unselected 4. Dereferencing first() relies on
    // canSelectPreviousFrame.
    timelapse().removeFrames(platform::IndexSet(platform::IndexRange{0, *timelapse().selection().first()}));
}

void DocumentWindowController::removeAfterSelection(QObject*)
{
    const int count = static_cast<int>(timelapse().frames().size());
    // With 10 frames and 6 as the last selected index, the range runs from 7 up to but not
    // including 10. Dereferencing last() relies on canSelectNextFrame, which also keeps the range
    // from being empty.
    timelapse().removeFrames(platform::IndexSet(platform::IndexRange{*timelapse().selection().last() + 1, count}));
}

void DocumentWindowController::sortByPath(QObject*)
{
    // What the sorter receives is the maker of key functions, not a finished one, so it decides
    // how many collators there are.
    frameSorter->sort(byName(&pathOf));
}

void DocumentWindowController::sortByFilename(QObject*)
{
    frameSorter->sort(byName(&titleOf));
}

void DocumentWindowController::sortByCreationDate(QObject*)
{
    // Only the getter's address is passed on; the dates are read when the sorter applies the key
    // function to the frames.
    frameSorter->sort(byDate(&TimelapseFrame::creationDate));
}

void DocumentWindowController::sortByModificationDate(QObject*)
{
    frameSorter->sort(byDate(&TimelapseFrame::modificationDate));
}

bool DocumentWindowController::isSortingFrames() const
{
    return frameSorter->isSorting();
}

void DocumentWindowController::reverseOrder(QObject*)
{
    // Turns round whatever order the frames have now, so no sorter or key is involved.
    timelapse().reverseFramesOrder();
}

void DocumentWindowController::selectPrevious(QObject*)
{
    timelapse().selectPreviousFrame();
}

void DocumentWindowController::selectNext(QObject*)
{
    timelapse().selectNextFrame(1);
}

void DocumentWindowController::playPause(QObject*)
{
    // Neither pointer is checked here or in the four seeks below: playerItemCan has to have found
    // a section and a player item first. A call from elsewhere must make that check itself.
    content->navigablePlayerItem()->playPause();
}

void DocumentWindowController::seekFirst(QObject*)
{
    content->navigablePlayerItem()->seekFirstFrame();
}

void DocumentWindowController::seekPrevious(QObject*)
{
    content->navigablePlayerItem()->seekPreviousFrame();
}

void DocumentWindowController::seekNext(QObject*)
{
    content->navigablePlayerItem()->seekNextFrame();
}

void DocumentWindowController::seekLast(QObject*)
{
    content->navigablePlayerItem()->seekLastFrame();
}

void DocumentWindowController::revealSelection(QObject*)
{
    // The URLs are gathered first so that the file viewer gets the whole selection in one request.
    QList<QUrl> files;
    for (const TimelapseFrame& frame : timelapse().selectedFrames())
        files.append(frame.url());
    platform::FileViewer::shared().activateFileViewerSelectingURLs(files);
}

QDialog* DocumentWindowController::makeProfileSheet()
{
    // The new controller is built before the assignment destroys the one from an earlier opening,
    // so a pointer to the earlier controller must not be used after this line.
    profileSheet = std::make_unique<ProfileWindowController>();
    // Handed over before window() is called, so whatever window() sets up can already read the
    // timelapse. It is shared with the document, not copied for the sheet.
    profileSheet->timelapse = document().sharedTimelapse();
    return profileSheet->window();
}

void DocumentWindowController::openProfileSheet(QObject*)
{
    if (!window())
        return;
    QDialog* profiles = makeProfileSheet();
    if (!profiles)
        return;
    // Noted before the toolbar is reloaded and the sheet begins, so the reload already sees the
    // window as having a sheet.
    sheet = profiles;
    reloadToolbar();
    platform::Sheet::begin(profiles, window(), [this](int) {
        // Cleared before the reload for the same reason: in the other order the toolbar would be
        // rebuilt as if the sheet were still up.
        sheet = nullptr;
        reloadToolbar();
    });
    // Runs after the sheet has begun. profileSheet may have been reset or replaced in the
    // meantime, so the problems are shown only if it still belongs to the dialog opened here.
    if (profileSheet && profileSheet->window() == profiles)
        profileSheet->showUnreportedStoreProblems();
}

void DocumentWindowController::undoLastChange(QObject*)
{
    // The undo manager belongs to the timelapse, the same one canUndo asks, so the command and its
    // test look at one history.
    timelapse().undoManager().undo();
}

void DocumentWindowController::redoLastChange(QObject*)
{
    timelapse().undoManager().redo();
}

void DocumentWindowController::resetImageTransform(QObject*)
{
    timelapse().setImageTransform(ImageTransform());
}

void DocumentWindowController::resetColorAdjustment(QObject*)
{
    timelapse().setColorAdjustment(ColorAdjustment());
}

void DocumentWindowController::showPreviousSection(QObject*)
{
    // Steps from storedSection, the value the test looked at, and not from the content on screen.
    showSection(*storedSection.previous());
}

void DocumentWindowController::showNextSection(QObject*)
{
    showSection(*storedSection.next());
}

void DocumentWindowController::showFramesSection(QObject*)
{
    // This step and the five below name a fixed target, so they need no neighbouring section and
    // share the test canChangeSection.
    showSection(DocumentContentSection::frames);
}

void DocumentWindowController::showTransformsSection(QObject*)
{
    showSection(DocumentContentSection::transforms);
}

void DocumentWindowController::showAdjustmentsSection(QObject*)
{
    showSection(DocumentContentSection::adjustments);
}

void DocumentWindowController::showBlendingSection(QObject*)
{
    showSection(DocumentContentSection::blending);
}

void DocumentWindowController::showPreviewSection(QObject*)
{
    showSection(DocumentContentSection::preview);
}

void DocumentWindowController::showExportSection(QObject*)
{
    // The underscore is there because export is a C++ keyword.
    showSection(DocumentContentSection::export_);
}

void DocumentWindowController::reduceBy2(QObject*)
{
    // A row of the table has no place for an argument, so each factor has a step of its own and
    // the number is fixed here. It must agree with the number in the action's name, which nothing
    // checks.
    timelapse().reduceAmountOfFrames(2);
}

void DocumentWindowController::reduceBy3(QObject*)
{
    timelapse().reduceAmountOfFrames(3);
}

void DocumentWindowController::reduceBy4(QObject*)
{
    timelapse().reduceAmountOfFrames(4);
}

void DocumentWindowController::reduceBy5(QObject*)
{
    timelapse().reduceAmountOfFrames(5);
}

void DocumentWindowController::reduceBy10(QObject*)
{
    timelapse().reduceAmountOfFrames(10);
}

} // namespace vellora
