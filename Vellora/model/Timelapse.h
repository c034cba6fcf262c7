#pragma once

#include "Vellora/model/TimelapseEdition.h"
#include "Vellora/model/TimelapseExport.h"
#include "Vellora/model/TimelapseFrame.h"

#include "Corvane/foundation/dispatch/MultiNoteSubscriber.h"

#include "Corvane/foundation/collections/SelectableArray.h"
#include "Corvane/foundation/collections/SelectableArrayEdition.h"
#include "Platform/foundation/IndexSet.h"
#include "Platform/foundation/UndoManager.h"


#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vellora {

// The model of one document: the frames in order with their selection, the
// edit and export settings, and an undo manager of its own. Used on the main
// thread only.
//
// Every frame edit is one undo step (selection changes made through the
// select operations excepted) and ends by posting
// "TimelapseDidChangeFramesNotification" synchronously, with the time-lapse as
// sender and the SelectableArrayEdition that says what changed under
// "Edition". An edit that would change nothing does nothing: no undo step and
// no notification. Positions passed in must be valid for the operation.
class Timelapse {
public:
    Timelapse();
    Timelapse(const Timelapse&) = delete;
    Timelapse& operator=(const Timelapse&) = delete;

    static const std::string& didChangeFramesNotification();
    static const std::string& didChangeEditionNotification();
    static const std::string& didChangeExportNotification();

    platform::UndoManager& undoManager() { return privateUndoManager; }

    const std::vector<TimelapseFrame>& frames() const { return privateFrameEntries.elements(); }
    // Replaces every frame, all unselected; undoable, posts reload.
    void setFrames(const std::vector<TimelapseFrame>& frames);
    const platform::IndexSet& selection() const { return privateFrameEntries.selection(); }
    // Selects exactly these positions (those beyond the frames are ignored);
    // unlike selectFrames, undoable and posted as reload.
    void setSelection(const platform::IndexSet& selection);

    // --- Settings ---
    // Each is replaced only as a whole. An assignment that differs in nothing
    // does nothing; an effective one is one undo action (joining the frame
    // edit it happens in) and queues its notification on the main thread, to
    // be posted after the current main-loop turn, without user information.
    // A stored edition keeps no keyframe at or beyond the frame count.
    const TimelapseEdition& edition() const { return privateEdition; }
    void setEdition(const TimelapseEdition& edition);
    const TimelapseExport& timelapseExport() const { return privateExport; }
    void setExport(const TimelapseExport& timelapseExport);

    // The parts of the edition; each setter assigns a changed copy of the edition.
    const ImageTransform& imageTransform() const { return privateEdition.imageTransform; }
    void setImageTransform(const ImageTransform& value) { setEditionPart(&TimelapseEdition::imageTransform, value); }
    const ColorAdjustment& colorAdjustment() const { return privateEdition.colorAdjustment; }
    void setColorAdjustment(const ColorAdjustment& value) { setEditionPart(&TimelapseEdition::colorAdjustment, value); }
    const ImageDeflickering& imageDeflickering() const { return privateEdition.imageDeflickering; }
    void setImageDeflickering(const ImageDeflickering& value) { setEditionPart(&TimelapseEdition::imageDeflickering, value); }
    const ImageBlending& imageBlending() const { return privateEdition.imageBlending; }
    void setImageBlending(const ImageBlending& value) { setEditionPart(&TimelapseEdition::imageBlending, value); }
    const ContentEncoding& contentEncoding() const { return privateEdition.contentEncoding; }
    void setContentEncoding(const ContentEncoding& value) { setEditionPart(&TimelapseEdition::contentEncoding, value); }
    const MetadataInfo& metadataInfo() const { return privateEdition.metadataInfo; }
    void setMetadataInfo(const MetadataInfo& value) { setEditionPart(&TimelapseEdition::metadataInfo, value); }

    // Saves the last-used deflickering, blending, output format and metadata.
    void saveRestorableData() const;
    // Assigns (undoably) the edition with the last-used deflickering passes
    // and window, blending window, output format and metadata; transform,
    // adjustments and both methods stay.
    void restoreRestorableData();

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
    void insertFrames(std::vector<TimelapseFrame> frames, int at);
    void appendFrames(std::vector<TimelapseFrame> frames);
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
    // The frames in `order`, which holds each position once: the frame at
    // order[i] becomes the i-th; flags travel with their frames. Posts
    // reload; nothing when the frames already stand in that order.
    void arrangeFrames(std::vector<std::size_t> order);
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

    // Equal frames and selections and no difference in the edition; the export
    // settings and the undo managers are not compared.
    bool operator==(const Timelapse& other) const;

private:
    using FrameEntries = corvane::SelectableArray<TimelapseFrame>;

    void editFrames(const FrameEntries::Change& change);
    void replaceFrameEntries(std::vector<FrameEntries::Entry> entries);
    // The edit settings' share of a frame edit, run inside its undo group once
    // the frames have changed: it fits the settings to the new frame count.
    void fitSettingsToFrames();

    template <typename Part>
    void setEditionPart(Part TimelapseEdition::*part, const Part& value)
    {
        TimelapseEdition changed = privateEdition;
        changed.*part = value;
        setEdition(changed);
    }
    // Posts the notification after the current main-loop turn, unless the
    // time-lapse is gone by then.
    void postLater(const std::string& notification);

    platform::UndoManager privateUndoManager;
    FrameEntries privateFrameEntries;
    TimelapseEdition privateEdition;
    TimelapseExport privateExport;
    // Expires with the time-lapse, so that a queued post knows it is gone.
    std::shared_ptr<const Timelapse*> lifetime = std::make_shared<const Timelapse*>(this);
};

// A subscriber to the frames and edition notifications, in this order, on the
// default centre, with no objects yet: its owner sets its time-lapse as the
// object, subscribes, and unsubscribes when it goes.
std::unique_ptr<corvane::MultiNoteSubscriber> makeTimelapseDidChangeSubscriber();

} // namespace vellora
