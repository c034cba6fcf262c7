/*
 * Drives a Timelapse through its setters and checks three effects together: the new value, the
 * undo step and the notifications. A setter changes the value and registers undo at once but
 * queues its post, which arrives when the event loop runs. PostedNotifications records those
 * posts, so a test makes a change, looks at the state, then calls take. Further tests cover the
 * last-used values, which are saved to and restored from the user defaults, and the fate of a post
 * whose sender is gone.
 */
#include "Vellora/model/Timelapse.h"

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/UserDefaults.h"
#include "testing/EventLoop.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vellora;

namespace {

// Each frame's URL is built from its index, so all frames are distinct. The files need not exist;
// a frame for a missing path can still be made.
std::vector<TimelapseFrame> numberedFrames(int count)
{
    std::vector<TimelapseFrame> frames;
    for (int index = 0; index < count; ++index)
        frames.emplace_back(QUrl::fromLocalFile(QStringLiteral("/frames/%1.jpg").arg(index)));
    return frames;
}

// The time-lapse's three notifications, in the order they arrive.
class PostedNotifications {
public:
    // Observers are bound to this one time-lapse, so posts of another in the same test are not
    // recorded. Declare the recorder after the time-lapse: it is then destroyed first, and the
    // callbacks, which hold this, are removed while both objects still exist.
    explicit PostedNotifications(const Timelapse& timelapse)
    {
        for (const auto& name : {Timelapse::didChangeFramesNotification(), Timelapse::didChangeEditionNotification(),
                                 Timelapse::didChangeExportNotification()}) {
            tokens.push_back(platform::NotificationCenter::defaultCenter().addObserver(
                name, &timelapse, [this](const platform::Notification& note) {
                    names.push_back(note.name == Timelapse::didChangeFramesNotification() ? "frames"
                                    : note.name == Timelapse::didChangeEditionNotification() ? "edition"
                                                                                              : "export");
                    EXPECT_TRUE(note.name == Timelapse::didChangeFramesNotification() || note.userInfo.empty());
                }));
        }
    }
    ~PostedNotifications()
    {
        for (const auto token : tokens)
            platform::NotificationCenter::defaultCenter().removeObserver(token);
    }
    // A copy would hold the same tokens and remove them a second time, while the callbacks would
    // still fill the original.
    PostedNotifications(const PostedNotifications&) = delete;
    PostedNotifications& operator=(const PostedNotifications&) = delete;

    // What has arrived so far, once the queued posts have run.
    std::vector<std::string> take()
    {
        // The second pass gives anything queued during the first its turn.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return std::exchange(names, {});
    }
    // For checking that a setter has not posted synchronously: the loop is left alone, so a queued
    // post stays queued.
    std::vector<std::string> takeWithoutRunningTheLoop() { return std::exchange(names, {}); }

private:
    std::vector<platform::NotificationCenter::ObserverToken> tokens;
    std::vector<std::string> names;
};

class TimelapseSettingsTest : public testing::Test {
protected:
    // Restoring reads the last-used values from the user defaults; with the domain gone, a key
    // gives its default.
    void SetUp() override { platform::UserDefaults::appGroup().removePersistentDomain(platform::UserDefaults::appGroupSuiteName); }
};

} // namespace

TEST_F(TimelapseSettingsTest, AnAssignmentIsOneUndoStepAndPostsAfterTheTurn)
{
    Timelapse timelapse;
    timelapse.setFrames(numberedFrames(3));
    // Setting the frames queues a post and registers an undo step of its own. Both are cleared
    // away before the recorder starts, so what follows belongs to the blending alone.
    QCoreApplication::processEvents();
    timelapse.undoManager().removeAllActions();
    PostedNotifications posted(timelapse);

    ImageBlending blending = timelapse.imageBlending();
    blending.window = 4;
    timelapse.setImageBlending(blending);
    EXPECT_TRUE(posted.takeWithoutRunningTheLoop().empty());
    EXPECT_EQ(posted.take(), std::vector<std::string>{"edition"});
    EXPECT_EQ(timelapse.imageBlending().window, 4);

    // The same value again: nothing registered, nothing posted.
    timelapse.setEdition(TimelapseEdition(timelapse.edition()));
    timelapse.setImageBlending(blending);
    EXPECT_TRUE(posted.take().empty());

    timelapse.undoManager().undo();
    EXPECT_EQ(timelapse.imageBlending().window, 1);
    EXPECT_EQ(posted.take(), std::vector<std::string>{"edition"});
    // One undo empties the stack: the change made one step and the two repeated assignments made
    // none.
    EXPECT_FALSE(timelapse.undoManager().canUndo());
    timelapse.undoManager().redo();
    EXPECT_EQ(timelapse.imageBlending().window, 4);
    posted.take();

    // Two assignments in one turn: two posts, both after the turn.
    ContentEncoding encoding = timelapse.contentEncoding();
    encoding.fps = 24;
    // Posts are not merged: fps 24 and 25 give one each, though both wait for the loop.
    timelapse.setContentEncoding(encoding);
    encoding.fps = 25;
    timelapse.setContentEncoding(encoding);
    EXPECT_TRUE(posted.takeWithoutRunningTheLoop().empty());
    EXPECT_EQ(posted.take(), (std::vector<std::string>{"edition", "edition"}));
}

TEST_F(TimelapseSettingsTest, ExportSettingsPostTheirOwnNotification)
{
    Timelapse timelapse;
    PostedNotifications posted(timelapse);
    TimelapseExport value = timelapse.timelapseExport();
    value.rendering = TimelapseExport::Rendering::cpu;
    timelapse.setExport(value);
    timelapse.setExport(value);
    EXPECT_EQ(posted.take(), std::vector<std::string>{"export"});
    // The export settings take no part in equality.
    Timelapse other;
    EXPECT_TRUE(timelapse == other);
    timelapse.undoManager().undo();
    EXPECT_EQ(timelapse.timelapseExport().rendering, TimelapseExport::Rendering::gpu);
    EXPECT_EQ(posted.take(), std::vector<std::string>{"export"});

    MetadataInfo metadata;
    metadata.title = QStringLiteral("t");
    // Metadata is part of the edition and does count in equality, unlike the rendering choice
    // tried above.
    timelapse.setMetadataInfo(metadata);
    EXPECT_FALSE(timelapse == other);
}

TEST_F(TimelapseSettingsTest, KeyframesBeyondTheFramesAreNotStored)
{
    Timelapse timelapse;
    timelapse.setFrames(numberedFrames(5));
    ColorAdjustment adjustment;
    adjustment.exposureAdjust.filters[4].ev = 1;
    // Five frames allow indexes 0 to 4, so the keyframe at 4 stays and the one at 5 is dropped by
    // the setter without an error.
    adjustment.exposureAdjust.filters[5].ev = 2;
    timelapse.setColorAdjustment(adjustment);
    EXPECT_EQ(timelapse.colorAdjustment().keyframeIndexes(), std::set<std::int64_t>{4});
}

// A keyframe at 9, frames 5 to 9 removed: the keyframe goes with them in the
// same undo step, the frames are announced before the edition, and undo
// brings both back.
TEST_F(TimelapseSettingsTest, RemovingFramesTrimsKeyframesAndUndoRestoresBoth)
{
    Timelapse timelapse;
    timelapse.setFrames(numberedFrames(10));
    ColorAdjustment adjustment;
    adjustment.gammaAdjust.filters[9].power = 2;
    adjustment.motion.filters[2].zoom = 0.5;
    timelapse.setColorAdjustment(adjustment);
    QCoreApplication::processEvents();
    timelapse.undoManager().removeAllActions();
    PostedNotifications posted(timelapse);

    timelapse.removeFrames({5, 6, 7, 8, 9});
    EXPECT_EQ(timelapse.frames().size(), 5u);
    EXPECT_EQ(timelapse.colorAdjustment().keyframeIndexes(), std::set<std::int64_t>{2});
    EXPECT_EQ(posted.take(), (std::vector<std::string>{"frames", "edition"}));

    timelapse.undoManager().undo();
    EXPECT_EQ(timelapse.frames().size(), 10u);
    EXPECT_EQ(timelapse.colorAdjustment().keyframeIndexes(), (std::set<std::int64_t>{2, 9}));
    // The filter's value has to return too, not just its index.
    EXPECT_EQ(timelapse.colorAdjustment().gammaAdjust.filter(9)->power, 2);
    EXPECT_FALSE(timelapse.undoManager().canUndo());
    EXPECT_EQ(posted.take(), (std::vector<std::string>{"frames", "edition"}));

    // Redo trims again, and the next undo must bring 9 back once more, so restoring works beyond
    // the first round.
    timelapse.undoManager().redo();
    EXPECT_EQ(timelapse.frames().size(), 5u);
    EXPECT_EQ(timelapse.colorAdjustment().keyframeIndexes(), std::set<std::int64_t>{2});
    timelapse.undoManager().undo();
    EXPECT_EQ(timelapse.colorAdjustment().keyframeIndexes(), (std::set<std::int64_t>{2, 9}));

    // A frame edit that drops no keyframe leaves the edition alone.
    posted.take();
    // The count stays at ten, so keyframes 2 and 9 remain in range and keep their indexes even
    // though frames change places.
    timelapse.moveFrames({0}, 3);
    EXPECT_EQ(posted.take(), std::vector<std::string>{"frames"});
}

TEST_F(TimelapseSettingsTest, RestoringLastUsedValuesKeepsTransformAdjustmentsAndMethods)
{
    Timelapse timelapse;
    timelapse.setFrames(numberedFrames(3));
    TimelapseEdition edition = timelapse.edition();
    edition.imageTransform.rotation = ImageTransform::Rotation::right;
    edition.colorAdjustment.hueAdjust.filters[1].angle = 1;
    // The method stays and the numbers go back to their defaults: passes from 7 to 2, the next
    // field from 9 to 30. Blending likewise keeps average while its window goes from 6 to 1.
    edition.imageDeflickering = {ImageDeflickering::Method::exposure, 7, 9, std::nullopt};
    edition.imageBlending = {ImageBlending::Method::average, 6};
    edition.contentEncoding.fps = 12;
    edition.metadataInfo.author = QStringLiteral("Ann");
    timelapse.setEdition(edition);
    QCoreApplication::processEvents();
    PostedNotifications posted(timelapse);

    // Nothing stored: every restored field takes its key's default.
    timelapse.restoreRestorableData();
    const TimelapseEdition& restored = timelapse.edition();
    EXPECT_EQ(restored.imageDeflickering, (ImageDeflickering{ImageDeflickering::Method::exposure, 2, 30, std::nullopt}));
    EXPECT_EQ(restored.imageBlending, (ImageBlending{ImageBlending::Method::average, 1}));
    EXPECT_EQ(restored.contentEncoding.fps, 30);
    EXPECT_EQ(restored.contentEncoding.codecType, ContentEncoding::VideoCodec::hevc);
    EXPECT_EQ(restored.metadataInfo, MetadataInfo());
    EXPECT_EQ(restored.imageTransform.rotation, ImageTransform::Rotation::right);
    EXPECT_EQ(restored.colorAdjustment.keyframeIndexes(), std::set<std::int64_t>{1});
    EXPECT_EQ(posted.take(), std::vector<std::string>{"edition"});

    // Saved values come back, undoably.
    timelapse.undoManager().undo();
    // The undo just before took back the restore, so the values saved are the edited ones: 7
    // passes, window 6, author Ann.
    timelapse.saveRestorableData();
    TimelapseEdition cleared = timelapse.edition();
    // Passes and window are moved off the saved values so that restoring has something to change.
    cleared.imageDeflickering.passes = 2;
    cleared.imageBlending.window = 1;
    timelapse.setEdition(cleared);
    timelapse.restoreRestorableData();
    EXPECT_EQ(timelapse.edition().imageDeflickering.passes, 7);
    EXPECT_EQ(timelapse.edition().imageBlending.window, 6);
    EXPECT_EQ(timelapse.edition().metadataInfo.author, QStringLiteral("Ann"));
}

TEST_F(TimelapseSettingsTest, AStoredBlendingWindowOutOfRangeRestoresTheDefault)
{
    Timelapse timelapse;
    TimelapseEdition edition = timelapse.edition();
    // 6 is neither the default nor a stored value, so ending at 1 shows that the fallback replaces
    // the current window instead of leaving it.
    edition.imageBlending.window = 6;
    timelapse.setEdition(edition);
    for (const std::int64_t stored : {std::int64_t{5000}, std::int64_t{-1}}) {
        // Written straight to the defaults, past the model's own save. 5000 is not cut down to a
        // nearest limit; like -1, it gives way to 1.
        SettingsKeys::appGroupDefaults().set(SettingsKeys::lastImageBlendingWindow(), stored);
        timelapse.restoreRestorableData();
        EXPECT_EQ(timelapse.edition().imageBlending.window, 1) << stored;
    }
}

TEST_F(TimelapseSettingsTest, TheChangeSubscriberFollowsFramesAndEdition)
{
    const auto subscriber = makeTimelapseDidChangeSubscriber();
    // The export notification is not listed, so this subscriber follows no change of export
    // settings.
    EXPECT_EQ(subscriber->names, (std::vector<std::string>{"TimelapseDidChangeFramesNotification", "TimelapseDidChangeEditionNotification"}));
    EXPECT_TRUE(subscriber->objects.empty());
    EXPECT_EQ(&subscriber->center(), &platform::NotificationCenter::defaultCenter());
}

TEST_F(TimelapseSettingsTest, APostQueuedForAGoneTimelapseIsDropped)
{
    int posts = 0;
    // No sender is named, since the time-lapse does not exist yet when the observer registers.
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        Timelapse::didChangeEditionNotification(), nullptr, [&](const platform::Notification&) { ++posts; });
    {
        Timelapse timelapse;
        ImageBlending blending;
        // Must differ from the default window of 1, or no post would be queued and the test would
        // prove nothing.
        blending.window = 2;
        timelapse.setImageBlending(blending);
    }
    // The time-lapse is already destroyed when the loop first runs, with its post still waiting.
    QCoreApplication::processEvents();
    // The callback holds posts by reference and has to go before that variable does.
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(posts, 0);
}
