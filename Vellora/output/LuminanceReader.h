#pragma once

#include "Vellora/model/ProcessRunner.h"
#include "Vellora/model/Timelapse.h"

#include "Corvane/foundation/dispatch/MultiNoteSubscriber.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace vellora {

// Measures a document's frame luminances and their deflickered targets in the
// background, for the luminance chart. A new reading replaces the running
// one and carries its measured values over, so a frame is measured once; a
// change of the deflickering settings over measured frames starts a new
// reading by itself. Every change is announced on the main thread with
// "LuminanceReaderDidChangeStateNotification" (sender: the reader). Used on
// the main thread only.
class LuminanceReader : public std::enable_shared_from_this<LuminanceReader> {
public:
    static const std::string& didChangeStateNotification();

    static std::shared_ptr<LuminanceReader> make(std::shared_ptr<Timelapse> timelapse);
    ~LuminanceReader();

    LuminanceReader(const LuminanceReader&) = delete;
    LuminanceReader& operator=(const LuminanceReader&) = delete;

    const std::shared_ptr<Timelapse>& timelapse() const { return privateTimelapse; }
    ProcessStateData state() const { return privateState->data(); }
    bool isProcessing() const { return privateState->read([](const ProcessStateData& data) { return data.isProcessing(); }); }
    // What `reader` gives from the current reading's data, read in place
    // (ProcessState::read): a copy of its tables held while the reading
    // writes would make the next write copy them whole.
    template <typename Reader>
    auto read(Reader&& reader) const
    {
        return privateState->read(std::forward<Reader>(reader));
    }
    // The current reading's state, for work off the main thread that reads it
    // in place; a new reading replaces it.
    std::shared_ptr<const ProcessState> processState() const { return privateState; }
    // The changes made so far, the start of each reading among them, counted
    // as the data changes and before the change is announced: a view that
    // shows the data read after it asked the count need not read it again
    // before the count moves on, and is behind once it has.
    std::uint64_t changeCount() const { return earlierReadingsChanges + privateState->changeCount(); }

    // The last reading covers the time-lapse's frames (as a set) with the same
    // smoothing, and holds a value for every distinct frame.
    bool areValuesValid() const;
    bool hasSameFrames() const;
    // Equal passes, window and region, and deflickering on in both or in
    // neither (which correction method does not matter).
    bool hasSameDeflickering() const;

    // Starts a new reading unless the last one is up to date.
    void readLuminances();
    bool canGenerateChart() const { return !isProcessing() && !areValuesValid(); }
    bool canCancelChart() const { return isProcessing(); }
    void generateChart();
    void cancelChart();
    void timelapseDidChange();

private:
    explicit LuminanceReader(std::shared_ptr<Timelapse> timelapse);

    // Once the frames are the same as the reading's (hasSameFrames).
    bool holdsEveryValue() const;
    std::size_t distinctFrameCount(const SharedFrames& frames) const;
    // Counts the distinct files of a new reading's frames on the pool, so
    // that the count is at hand when the reading ends.
    void countFramesInBackground(const SharedFrames& frames);
    void post();

    std::shared_ptr<Timelapse> privateTimelapse;
    std::shared_ptr<ProcessState> privateState = ProcessState::make();
    std::shared_ptr<ProcessRunner> privateRunner;
    std::unique_ptr<corvane::MultiNoteSubscriber> timelapseDidChangeSubscriber;
    // The changes of the readings replaced so far, each start counted too.
    std::uint64_t earlierReadingsChanges = 0;
    // The distinct files of the frames last counted, kept while they stay the same.
    mutable std::optional<std::pair<SharedFrames, std::size_t>> countedFrames;
};

} // namespace vellora
