/*
 * Applies changes to a time-lapse's frames and settings, records their undo and tells observers.
 * Frame operations go to the entry array, which hands the change back to editFrames; there it
 * runs, the settings are fitted to the new frame count, undo is registered and observers are told
 * at once. Selection changes leave that path early, without undo. A settings setter compares,
 * swaps in the new value, registers the old one and queues its notification. Undo actions call
 * these same functions, so an undo registers its own reversal.
 */
#include "Vellora/model/Timelapse.h"

#include "Vellora/model/SettingsKeys.h"

#include "Platform/foundation/MainThread.h"
#include "Platform/foundation/NotificationCenter.h"

#include <utility>

namespace vellora {

using corvane::SelectableArrayEdition;

Timelapse::Timelapse()
{
    // The handler holds a raw this, which stays valid because a time-lapse can be neither copied
    // nor moved.
    privateFrameEntries.setEditionHandler([this](const FrameEntries::Change& change) { editFrames(change); });
}

const std::string& Timelapse::didChangeFramesNotification()
{
    static const std::string name = "TimelapseDidChangeFramesNotification";
    return name;
}

const std::string& Timelapse::didChangeEditionNotification()
{
    static const std::string name = "TimelapseDidChangeEditionNotification";
    return name;
}

const std::string& Timelapse::didChangeExportNotification()
{
    static const std::string name = "TimelapseDidChangeExportNotification";
    return name;
}

void Timelapse::setEdition(const TimelapseEdition& edition)
{
    if (edition.diff(privateEdition).empty())
        return;
    TimelapseEdition previous = std::exchange(privateEdition, edition);
    // Trimmed after the comparison, on the stored value only.
    privateEdition.colorAdjustment.constraintKeyframes(0, static_cast<std::int64_t>(frames().size()));
    // The former edition comes back through setEdition, so it is trimmed again, to the frame count
    // at the time of the undo.
    privateUndoManager.registerUndo(this, [this, previous = std::move(previous)] { setEdition(previous); });
    postLater(didChangeEditionNotification());
}

void Timelapse::setExport(const TimelapseExport& timelapseExport)
{
    if (timelapseExport.diff(privateExport).empty())
        return;
    TimelapseExport previous = std::exchange(privateExport, timelapseExport);
    privateUndoManager.registerUndo(this, [this, previous = std::move(previous)] { setExport(previous); });
    postLater(didChangeExportNotification());
}

void Timelapse::postLater(const std::string& notification)
{
    // A bare this could dangle by the time the block runs. The lock keeps only the shared pointer
    // object alive, not the time-lapse, which is enough because both are used on the main thread
    // alone.
    platform::MainThread::async([alive = std::weak_ptr<const Timelapse*>(lifetime), notification] {
        if (const auto timelapse = alive.lock())
            platform::NotificationCenter::defaultCenter().post(notification, *timelapse);
    });
}

void Timelapse::saveRestorableData() const
{
    privateEdition.saveRestorableData();
}

void Timelapse::restoreRestorableData()
{
    // Works on a copy: restoring into the stored edition directly would leave setEdition no
    // difference to find, hence no undo action and no notification.
    TimelapseEdition restored = privateEdition;
    restored.imageDeflickering.restoreRestorableData();
    // Through the record's own restore, which range-checks the stored window.
    restored.imageBlending.restoreRestorableData();
    restored.contentEncoding.restoreRestorableData();
    restored.metadataInfo.restoreRestorableData();
    setEdition(restored);
}

void Timelapse::setFrames(const std::vector<TimelapseFrame>& frames)
{
    // Frames compare by URL, so passing the same list in the same order keeps the current
    // selection and the dates already read.
    if (frames == this->frames())
        return;
    std::vector<FrameEntries::Entry> entries;
    entries.reserve(frames.size());
    for (const auto& frame : frames)
        entries.push_back(FrameEntries::Entry{false, frame});
    replaceFrameEntries(std::move(entries));
}

void Timelapse::setSelection(const platform::IndexSet& selection)
{
    if (selection == this->selection())
        return;
    auto entries = privateFrameEntries.entries();
    // Writes every flag, which also clears the old selection; positions past the last frame are
    // never asked for.
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].isSelected = selection.contains(static_cast<int>(i));
    replaceFrameEntries(std::move(entries));
}

void Timelapse::insertFrames(std::vector<TimelapseFrame> frames, int at)
{
    privateFrameEntries.insert(std::move(frames), at);
}

void Timelapse::appendFrames(std::vector<TimelapseFrame> frames)
{
    privateFrameEntries.append(std::move(frames));
}

void Timelapse::prependFrames(const std::vector<TimelapseFrame>& frames)
{
    privateFrameEntries.prepend(frames);
}

void Timelapse::replaceFrames(const TimelapseFrame& frame, int at)
{
    privateFrameEntries.replace(frame, at);
}

void Timelapse::removeFrames(const platform::IndexSet& at)
{
    privateFrameEntries.remove(at);
}

void Timelapse::removeSelectedFrames()
{
    privateFrameEntries.removeSelectedElements();
}

void Timelapse::removeAllFrames()
{
    privateFrameEntries.removeAllElements();
}

void Timelapse::moveFrames(const platform::IndexSet& from, int to)
{
    privateFrameEntries.move(from, to);
}

void Timelapse::moveSelectedFrames(int to)
{
    privateFrameEntries.moveSelectedElements(to);
}

void Timelapse::reduceAmountOfFrames(int n)
{
    if (n < 1)
        return;
    platform::IndexSet positions;
    const int count = static_cast<int>(frames().size());
    // With 7 frames and n = 3 this collects 0, 3 and 6, leaving four frames; n = 1 collects every
    // position and empties the time-lapse.
    for (int position = 0; position < count; position += n)
        positions.insert(position);
    removeFrames(positions);
}

void Timelapse::arrangeFrames(std::vector<std::size_t> order)
{
    privateFrameEntries.arrange(std::move(order));
}

void Timelapse::reverseFramesOrder()
{
    privateFrameEntries.reverseElementsOrder();
}

void Timelapse::selectFrames(const platform::IndexSet& at)
{
    privateFrameEntries.select(at);
}

void Timelapse::postFramesNotification(const SelectableArrayEdition& edition)
{
    platform::NotificationCenter::defaultCenter().post(didChangeFramesNotification(), this, edition.userInfo());
}

bool Timelapse::operator==(const Timelapse& other) const
{
    return privateFrameEntries == other.privateFrameEntries && privateEdition.diff(other.privateEdition).empty();
}

void Timelapse::editFrames(const FrameEntries::Change& change)
{
    // Copied before change() runs, since that call performs the edit and the former entries and
    // flags are then gone.
    auto oldEntries = privateFrameEntries.entries();
    const SelectableArrayEdition edition = change();
    if (edition.as<SelectableArrayEdition::Select>() != nullptr) {
        postFramesNotification(edition);
        return;
    }
    privateUndoManager.beginUndoGrouping();
    // Undo replays a group backwards. The settings register first so that an
    // undo brings the frames back before the settings that depend on their
    // count; the other way round, keyframes beyond the restored frames would
    // be trimmed again and lost.
    fitSettingsToFrames();
    privateUndoManager.registerUndo(this, [this, oldEntries = std::move(oldEntries)] { replaceFrameEntries(oldEntries); });
    privateUndoManager.endUndoGrouping();
    // Posted last, so that observers find frames and settings already matched and the undo group
    // closed.
    postFramesNotification(edition);
}

void Timelapse::replaceFrameEntries(std::vector<FrameEntries::Entry> entries)
{
    privateFrameEntries.setEntries(std::move(entries));
}

void Timelapse::fitSettingsToFrames()
{
    // Trimming a copy first lets setEdition compare the fitted result: if no keyframe drops out,
    // no settings undo is registered and no edition notification queued.
    TimelapseEdition fitted = privateEdition;
    fitted.colorAdjustment.constraintKeyframes(0, static_cast<std::int64_t>(frames().size()));
    setEdition(fitted);
}

std::unique_ptr<corvane::MultiNoteSubscriber> makeTimelapseDidChangeSubscriber()
{
    auto subscriber = std::make_unique<corvane::MultiNoteSubscriber>(platform::NotificationCenter::defaultCenter());
    // A frame edit that also trims keyframes reaches the subscriber twice: at once for the frames,
    // and after the main-loop turn for the edition.
    subscriber->names = {Timelapse::didChangeFramesNotification(), Timelapse::didChangeEditionNotification()};
    return subscriber;
}

} // namespace vellora
