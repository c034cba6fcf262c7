#pragma once

#include "Vellora/model/TimelapseFrame.h"

#include "Corvane/foundation/collections/SelectableArray.h"
#include "Corvane/foundation/collections/SelectableArrayEdition.h"
#include "Platform/foundation/IndexSet.h"
#include "Platform/foundation/UndoManager.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vellora {

// The model of one document: the frames in order with their selection, and an
// undo manager of its own. Used on the main thread only.
//
// Every frame edit is one undo step (selection changes made through the
// select operations excepted) and ends by posting
// "TimelapseDidChangeFramesNotification" synchronously, with the time-lapse as
// sender and the SelectableArrayEdition that says what changed under
// "Edition". An edit that would change nothing does nothing: no undo step and
// no notification. Positions passed in must be valid for the operation.
class Timelapse {
public:
    using FrameOrdering = std::function<bool(const TimelapseFrame&, const TimelapseFrame&)>;

    Timelapse();
    Timelapse(const Timelapse&) = delete;
    Timelapse& operator=(const Timelapse&) = delete;

    static const std::string& didChangeFramesNotification();

    platform::UndoManager& undoManager() { return privateUndoManager; }

    const std::vector<TimelapseFrame>& frames() const { return privateFrameEntries.elements(); }
    // Replaces every frame, all unselected; undoable, posts reload.
    void setFrames(const std::vector<TimelapseFrame>& frames);
    const platform::IndexSet& selection() const { return privateFrameEntries.selection(); }
    // Selects exactly these positions (those beyond the frames are ignored);
    // unlike selectFrames, undoable and posted as reload.
    void setSelection(const platform::IndexSet& selection);

    // --- Queries ---
    bool canRemoveAllFrames() const { return privateFrameEntries.canRemoveAllElements(); }
    bool canDeselectAllFrames() const { return privateFrameEntries.canDeselectAll(); }
    bool isFrameSelectionEmpty() const { return privateFrameEntries.isSelectionEmpty(); }
    bool isFrameSelectionSingle() const { return privateFrameEntries.isSelectionSingle(); }
    // True for a time-lapse without frames.
    bool isFrameSelectionFull() const { return privateFrameEntries.isSelectionFull(); }
    bool canSelectAllFrames() const { return privateFrameEntries.canSelectAll(); }
    std::vector<TimelapseFrame> selectedFrames() const { return privateFrameEntries.selectedElements(); }
    std::optional<TimelapseFrame> firstSelectedFrame() const { return privateFrameEntries.firstSelectedElement(); }
    std::optional<TimelapseFrame> lastSelectedFrame() const { return privateFrameEntries.lastSelectedElement(); }
    std::optional<TimelapseFrame> singleSelectedFrame() const { return privateFrameEntries.singleSelectedElement(); }
    bool canSelectPreviousFrame(int step = 1) const { return privateFrameEntries.canSelectPrevious(step); }
    bool canSelectNextFrame(int step = 1) const { return privateFrameEntries.canSelectNext(step); }

    // --- Frame edits, each one undo step ---
    // New frames come unselected.
    void insertFrames(const std::vector<TimelapseFrame>& frames, int at);
    void appendFrames(const std::vector<TimelapseFrame>& frames);
    void prependFrames(const std::vector<TimelapseFrame>& frames);
    // The frame at `at` becomes `frame` and keeps its selection flag.
    void replaceFrames(const TimelapseFrame& frame, int at);
    void removeFrames(const platform::IndexSet& at);
    void removeSelectedFrames();
    void removeAllFrames();
    // The frames at `from` move as one block, in their order, before the frame
    // that stood at `to` (counted before the move); flags travel with them.
    void moveFrames(const platform::IndexSet& from, int to);
    void moveSelectedFrames(int to);
    // Removes the frames at 0, n, 2n, ...: one frame out of every n. Nothing for n < 1.
    void reduceAmountOfFrames(int n);
    // A stable sort; flags travel with their frames. Posts reload.
    void sortFrames(const FrameOrdering& isBefore);
    void reverseFramesOrder();

    // --- Selection changes, posted as select and not undoable ---
    void selectFrames(const platform::IndexSet& at);
    void selectFirstFrame() { privateFrameEntries.selectFirst(); }
    void selectLastFrame() { privateFrameEntries.selectLast(); }
    void selectAllFrames() { privateFrameEntries.selectAll(); }
    void deselectAllFrames() { privateFrameEntries.deselectAll(); }
    // The single position first selected - step, at least 0; nothing without a selection.
    void selectPreviousFrame(int step = 1) { privateFrameEntries.selectPrevious(step); }
    // The single position last selected + step, at most the last one; nothing without a selection.
    void selectNextFrame(int step = 1) { privateFrameEntries.selectNext(step); }

    void postFramesNotification(const corvane::SelectableArrayEdition& edition);

    // Equal frames and selections; the undo managers are not compared.
    bool operator==(const Timelapse& other) const;

private:
    using FrameEntries = corvane::SelectableArray<TimelapseFrame>;

    void editFrames(const FrameEntries::Change& change);
    void replaceFrameEntries(std::vector<FrameEntries::Entry> entries);
    // The edit settings' share of a frame edit, run inside its undo group once
    // the frames have changed: it fits the settings to the new frame count.
    void fitSettingsToFrames();

    platform::UndoManager privateUndoManager;
    FrameEntries privateFrameEntries;
};

} // namespace vellora
