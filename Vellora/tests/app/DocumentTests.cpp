/*
 * Tests a document from its services to its saved state, mostly by saving one window's state as
 * JSON, restoring it in another and comparing frames, keyframes, settings and section. Restoring
 * is asynchronous: restoreState() returns at once and restorationFinished tells the end, so edits,
 * imports and saves can fall in between, and several tests put them there. Frames that cannot be
 * found stay in what is saved, with the keyframes on them, until the window's frames change. The
 * slow-disk tests run in child processes where chosen folders do not answer until let go, and
 * check that other work goes on meanwhile.
 */
#include "DocumentWindowFixture.h"

#include "Vellora/app/DocumentWindowActions.h"
#include "Vellora/app/profiles/ProfileTableView.h"
#include "Vellora/model/FilenameFilterMethod.h"
#include "Vellora/model/FrameImporter.h"
#include "Vellora/model/ImageDeflickering.h"
#include "Vellora/model/SettingsKeys.h"
#include "Vellora/output/LuminanceReader.h"
#include "Vellora/profiles/ProfileListWriter.h"
#include "Vellora/profiles/ProfileRecord.h"

#include "Corvane/foundation/coding/JsonCoding.h"
#include "Platform/foundation/URLPath.h"
#include "Platform/foundation/WorkPool.h"
#include "testing/ChildFailures.h"
#include "testing/MenuItemOnTheBus.h"
#include "testing/PreloadInChildren.h"
#include "testing/ScriptedAlertPresenter.h"
#include "testing/SlowFolder.h"
#include "testing/WindowGrab.h"

#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtGui/QAccessible>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QToolButton>

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using vellora::Document;
using vellora::DocumentContentSection;
using vellora_testing::DocumentWindowFixture;
using vellora_testing::processEventsUntil;

namespace {

using DocumentTest = DocumentWindowFixture;

// Services are compared by address: two calls giving the same object show that it is kept rather
// than made again. The player's size and steps are those of a document that has no frames yet.
TEST(DocumentServicesTest, EachDocumentHasItsOwnIdentifierAndMakesEachServiceOnce)
{
    Document first;
    Document second;
    EXPECT_NE(first.identifier(), second.identifier());
    EXPECT_EQ(&first.framePlayer(), &first.framePlayer());
    EXPECT_EQ(&first.frameImporter(), &first.frameImporter());
    EXPECT_EQ(first.framePlayer().imageSize(), (platform::Size{1080, 1080}));
    EXPECT_EQ(first.framePlayer().steps(), vellora::RenderingSteps::forImageBrowsing());
    EXPECT_FALSE(first.isProcessing()) << "no window, nothing shown to be busy";
}

TEST(DocumentDataTest, ADocumentNeverAutosavesAndReadingOrWritingItsDataFailsWithStatusMinusFour)
{
    EXPECT_FALSE(Document::autosavesInPlace());
    Document document;
    // Both operations are brought to one form, a bool and an optional error slot, so that the same
    // checks run on each; the write counts as successful when it gives any data.
    const std::pair<const char*, std::function<bool(std::optional<Document::Error>*)>> operations[] = {
        {"read", [&](auto* error) { return document.readFromData(QByteArrayLiteral("frames"), QStringLiteral("public.folder"), error); }},
        {"write", [&](auto* error) { return document.dataOfType(QStringLiteral("public.folder"), error).has_value(); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        std::optional<Document::Error> error;
        EXPECT_FALSE(operation(&error));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->domain, QStringLiteral("NSOSStatusErrorDomain"));
        EXPECT_EQ(error->code, -4);
        EXPECT_TRUE(error->userInfo.empty());
        // The error pointer may be null, and the operation must still report failure through its
        // result.
        EXPECT_FALSE(operation(nullptr)) << "fails without asking for the error too";
    }
}

TEST_F(DocumentTest, APlayingPlayerCountsAsProcessing)
{
    controller().showWindow();
    giveFrames(3);
    ASSERT_TRUE(waitForContent(DocumentContentSection::frames));
    auto& player = document->framePlayer();
    player.play();
    EXPECT_TRUE(document->isProcessing());
    player.pause();
    // Pausing is not expected to end the processing at once, so the end is waited for.
    EXPECT_TRUE(processEventsUntil([&] { return !document->isProcessing(); }));
}

// Saved state of a window: three frames, the rate section, keyframes at frames 0 and 1.
corvane::Json savedState(vellora::Document& saved, std::vector<vellora::TimelapseFrame> frames)
{
    // The order of the calls leaves the frames in place before the keyframes at positions 0 and 1
    // are set, and the section is chosen last, just before the state is encoded.
    saved.makeWindowControllers();
    saved.timelapse().setFrames(frames);
    auto edition = saved.timelapse().edition();
    edition.colorAdjustment.exposureAdjust.toggleKey(0);
    edition.colorAdjustment.exposureAdjust.toggleKey(1);
    saved.timelapse().setEdition(edition);
    auto named = saved.timelapse().timelapseExport();
    named.filename = QStringLiteral("Night sky");
    saved.timelapse().setExport(named);
    saved.setSection(DocumentContentSection::preview);
    return saved.encodeRestorableState();
}

TEST_F(DocumentTest, AStateTakenForSavingIsTheWindowAsItWasWhenTakenWhereverItIsMade)
{
    Document saved;
    const corvane::Json state = savedState(saved, makeFrames(3));
    // This gives a function that makes the state later. Emptying the window and running it on
    // another thread shows that it holds its own copy: a function reading the live document would
    // give no frames and the frames section.
    const auto taken = saved.restorableState();
    saved.timelapse().setFrames({});
    saved.timelapse().setEdition({});
    saved.setSection(DocumentContentSection::frames);

    EXPECT_EQ(std::async(std::launch::async, taken).get(), state);
}

TEST_F(DocumentTest, ARestoredWindowGetsItsReadableFramesTheirKeyframesAndItsSectionBack)
{
    Document saved;
    const auto frames = makeFrames(3);
    const corvane::Json state = savedState(saved, frames);
    // The section is saved under its own word, "speed", and not under the enumerator's name, so
    // renaming the enumerator must not change the word.
    EXPECT_EQ(state.at(Document::sectionKey), "speed");
    // The third frame has no keyframe, so its loss leaves positions 0 and 1 on the frames they
    // were set on and both keys are expected back.
    std::filesystem::remove(frames[2].url().toLocalFile().toStdString());

    controller().showWindow();
    vellora_testing::ScriptedAlertPresenter alerts;
    // The spy has to exist before restoreState() is called, or a signal sent early would not be
    // counted and the wait would run out.
    QSignalSpy finished(document.get(), &Document::restorationFinished);
    document->restoreState(state);
    ASSERT_TRUE(processEventsUntil([&] { return finished.count() == 1; }));

    EXPECT_EQ(timelapse().frames().size(), 2u);
    EXPECT_EQ(timelapse().edition().colorAdjustment.keyframeIndexes(), (std::set<std::int64_t>{0, 1}));
    EXPECT_EQ(timelapse().timelapseExport().filename, QStringLiteral("Night sky"));
    EXPECT_TRUE(waitForContent(DocumentContentSection::preview));
    ASSERT_EQ(alerts.shown().size(), 1u) << "the deleted frame is told";
    EXPECT_EQ(alerts.shown()[0].window, controller().window());
    // Restoring sets frames and settings through the document but must not leave undo steps, or
    // the user could undo their window back to an empty one.
    EXPECT_FALSE(timelapse().undoManager().canUndo()) << "the restoration is where the history starts";
}

// The saved frames and edit settings of a window that missed a frame are
// what it saves until its frames change; its export settings and section
// are saved as they are.
TEST_F(DocumentTest, AWindowThatMissedFramesSavesItsSavedFramesAndEditsUntilItsFramesChange)
{
    Document saved;
    const auto frames = makeFrames(3);
    const corvane::Json state = savedState(saved, frames);
    // The second keyframe stood on a frame gone since: only the saved settings still hold it.
    std::filesystem::remove(frames[1].url().toLocalFile().toStdString());
    std::filesystem::remove(frames[2].url().toLocalFile().toStdString());
    // The flags tell whether the saved frames and the saved edition still equal those of the first
    // state after the change. They differ for the rotation, which alters the edition but leaves
    // the list of frames alone.
    const struct {
        const char* change;
        std::function<void(vellora::Timelapse&)> make;
        bool keepsFrames;
        bool keepsEdition;
    } cases[] = {
        {"nothing", [](vellora::Timelapse&) {}, true, true},
        {"the export's name", [](vellora::Timelapse& changed) {
            auto named = changed.timelapseExport();
            named.filename = QStringLiteral("Stars");
            changed.setExport(named);
        }, true, true},
        {"a rotation", [](vellora::Timelapse& changed) {
            auto transform = changed.imageTransform();
            transform.rotation = vellora::ImageTransform::Rotation::left;
            changed.setImageTransform(transform);
        }, true, false},
        {"a frame removed", [](vellora::Timelapse& changed) { changed.removeFrames(platform::IndexSet({0})); }, false, false},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.change);
        vellora_testing::ScriptedAlertPresenter alerts;
        Document restored;
        restored.makeWindowControllers();
        QSignalSpy finished(&restored, &Document::restorationFinished);
        restored.restoreState(state);
        ASSERT_TRUE(processEventsUntil([&] { return finished.count() == 1; }));
        // One of three frames can be read, yet the document goes on saving all three; this is the
        // difference that the cases examine.
        ASSERT_EQ(restored.timelapse().frames().size(), 1u);
        EXPECT_FALSE(restored.isEmpty());
        example.make(restored.timelapse());

        const corvane::Json saving = restored.encodeRestorableState();
        EXPECT_EQ(saving.at(Document::framesKey) == state.at(Document::framesKey), example.keepsFrames);
        // The saved list is either the full three or, once the single frame shown is removed,
        // empty: that removal also gives up the two frames that were missing.
        EXPECT_EQ(saving.at(Document::framesKey).size(), example.keepsFrames ? 3u : 0u);
        EXPECT_EQ(saving.at(Document::editionKey) == state.at(Document::editionKey), example.keepsEdition);
        // The export settings are never held back: whatever the change, what is saved is what the
        // window has now.
        EXPECT_EQ(saving.at(Document::exportKey), corvane::JsonCoding<vellora::TimelapseExport>::encode(restored.timelapse().timelapseExport(), {}));
    }
}

// Restores `state` in a new window of its own and waits until its frames are in.
std::unique_ptr<Document> restoredWindow(const corvane::Json& state)
{
    auto restored = std::make_unique<Document>();
    restored->makeWindowControllers();
    QSignalSpy finished(restored.get(), &Document::restorationFinished);
    restored->restoreState(state);
    // An EXPECT, since the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(processEventsUntil([&] { return finished.count() == 1; }));
    return restored;
}

// A window of folders a (12 frames) and b (10 frames), relaunched with b
// away, edited, then relaunched with b back: every keyframe is on its own
// frame, those of b's frames included, and the edit is kept.
TEST_F(DocumentTest, AWindowWhoseFolderIsAwayKeepsEveryKeyframeOnItsOwnFrameThroughItsEdits)
{
    const auto a = makeFrames(12, "a");
    const auto b = makeFrames(10, "b");
    // `first` is taken by value and added to, so the lists a and b stay as they are for the next
    // case.
    const auto joined = [](std::vector<vellora::TimelapseFrame> first, const std::vector<vellora::TimelapseFrame>& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    using Keys = std::set<std::int64_t>;
    // Keys are positions in the joined list. With a first, b's last frame is 12 + 9 = 21, and with
    // b away no key is left to show. With b first, 17 is a's eighth frame (10 + 7) and shows as 7
    // while b is away; the key then set at 5 comes back as 10 + 5 = 15, beside 3 and 17.
    const struct {
        const char* window;
        std::vector<vellora::TimelapseFrame> frames;
        Keys savedKeys;
        Keys keysWhileAway;
        std::function<void(vellora::Timelapse&)> edit;
        Keys keysBack;
    } cases[] = {
        {"a rotation, the key on b's last frame", joined(a, b), {21}, {}, [](vellora::Timelapse& away) {
            auto transform = away.imageTransform();
            transform.rotation = vellora::ImageTransform::Rotation::right;
            away.setImageTransform(transform);
        }, {21}},
        {"b first, a key set on a's sixth frame", joined(b, a), {3, 17}, {7}, [](vellora::Timelapse& away) {
            auto adjustment = away.colorAdjustment();
            adjustment.exposureAdjust.toggleKey(5);
            away.setColorAdjustment(adjustment);
        }, {3, 15, 17}},
    };
    const std::filesystem::path folder = files.path() / "b";
    const std::filesystem::path unplugged = files.path() / "b-unplugged";
    for (const auto& example : cases) {
        SCOPED_TRACE(example.window);
        Document saved;
        saved.makeWindowControllers();
        saved.timelapse().setFrames(example.frames);
        auto edition = saved.timelapse().edition();
        for (const std::int64_t key : example.savedKeys)
            edition.colorAdjustment.exposureAdjust.toggleKey(key);
        saved.timelapse().setEdition(edition);

        // Renaming the folder makes its files unreachable under their saved paths without deleting
        // them, so the same files can be put back for the second relaunch.
        std::filesystem::rename(folder, unplugged);
        vellora_testing::ScriptedAlertPresenter alerts;
        const auto away = restoredWindow(saved.encodeRestorableState());
        // The window shows the frames of a alone, in both orders of the folders, so positions in
        // it are positions in a.
        ASSERT_EQ(away->timelapse().frames(), a);
        EXPECT_EQ(away->timelapse().colorAdjustment().keyframeIndexes(), example.keysWhileAway);
        example.edit(away->timelapse());
        const corvane::Json savedAway = away->encodeRestorableState();
        // All 12 + 10 frames are saved, those of the missing folder included; without them the
        // second relaunch would have nothing to put b's keys on.
        EXPECT_EQ(savedAway.at(Document::framesKey).size(), 22u);

        std::filesystem::rename(unplugged, folder);
        const auto back = restoredWindow(savedAway);
        EXPECT_EQ(back->timelapse().frames(), example.frames);
        EXPECT_EQ(back->timelapse().colorAdjustment().keyframeIndexes(), example.keysBack);
        EXPECT_EQ(back->timelapse().imageTransform(), away->timelapse().imageTransform()) << "the edit is kept";
        // The presenter lives through both relaunches of a case, so the count covers the two
        // together.
        EXPECT_EQ(alerts.shown().size(), 1u) << "only the relaunch with b away tells of it";
    }
}

// An edit made while the frames are on their way is made to the restored
// settings and stays once they are in; Undo takes it back to them.
TEST_F(DocumentTest, AnEditBeforeTheFramesAreBackStaysOnTheRestoredSettingsAndUndoesToThem)
{
    Document saved;
    const corvane::Json state = savedState(saved, makeFrames(3));
    QSignalSpy finished(document.get(), &Document::restorationFinished);
    document->restoreState(state);
    // No event has been processed since restoreState(), and the edit below is made while the
    // restoration is known to be under way.
    ASSERT_TRUE(document->isRestoring());
    auto transform = timelapse().imageTransform();
    transform.rotation = vellora::ImageTransform::Rotation::right;
    timelapse().setImageTransform(transform);
    ASSERT_TRUE(processEventsUntil([&] { return finished.count() == 1; }));

    const std::set<std::int64_t> savedKeys{0, 1};
    EXPECT_EQ(timelapse().imageTransform().rotation, vellora::ImageTransform::Rotation::right);
    EXPECT_EQ(timelapse().colorAdjustment().keyframeIndexes(), savedKeys);
    EXPECT_EQ(timelapse().timelapseExport().filename, QStringLiteral("Night sky"));
    // The undo step was recorded before the frames came in. Taking it back must not bring back the
    // empty frame list or the default settings of that moment, which is why the keyframes and the
    // export name are checked again.
    timelapse().undoManager().undo();
    EXPECT_EQ(timelapse().imageTransform().rotation, vellora::ImageTransform::Rotation::none);
    EXPECT_EQ(timelapse().colorAdjustment().keyframeIndexes(), savedKeys) << "back to the restored settings, not to the defaults";
    EXPECT_EQ(timelapse().timelapseExport().filename, QStringLiteral("Night sky"));
    EXPECT_FALSE(timelapse().undoManager().canUndo()) << "the restoration is where the history starts";
    // Redo is checked for the same reason as undo: the step has to carry the rotation alone and
    // leave the restored keyframes untouched.
    timelapse().undoManager().redo();
    EXPECT_EQ(timelapse().imageTransform().rotation, vellora::ImageTransform::Rotation::right);
    EXPECT_EQ(timelapse().colorAdjustment().keyframeIndexes(), savedKeys);
}

// An edit made while the frames are on their way is what a save then
// writes, on top of the restored frames and keyframes still to come.
TEST_F(DocumentTest, AnEditBeforeTheFramesAreBackIsSavedWithTheSavedFramesAndKeyframes)
{
    Document saved;
    // The state returned here is dropped: it lacks the rotation set next, so the state is encoded
    // again once the window is turned.
    savedState(saved, makeFrames(3));
    // Turned too, so that a reset of the transform is an edit.
    auto turned = saved.timelapse().imageTransform();
    turned.rotation = vellora::ImageTransform::Rotation::left;
    saved.timelapse().setImageTransform(turned);
    const corvane::Json state = saved.encodeRestorableState();

    document->restoreState(state);
    ASSERT_TRUE(document->isRestoring());
    // A default transform is what an untouched window has too. The saved rotation to the left is
    // what makes this an edit: if it were taken for no change, the save would write the old
    // rotation back.
    timelapse().setImageTransform({});
    auto named = timelapse().timelapseExport();
    named.filename = QStringLiteral("Harbour");
    timelapse().setExport(named);

    const corvane::Json saving = document->encodeRestorableState();
    // No frame is in the window yet, so the frames must come from the state being restored; the
    // edition and the export settings are decoded to look at the edited parts.
    EXPECT_EQ(saving.at(Document::framesKey), state.at(Document::framesKey));
    const auto savedEdition = corvane::JsonCoding<vellora::TimelapseEdition>::decode(saving.at(Document::editionKey), {});
    EXPECT_EQ(savedEdition.imageTransform, vellora::ImageTransform()) << "the reset is saved";
    EXPECT_EQ(savedEdition.colorAdjustment.keyframeIndexes(), (std::set<std::int64_t>{0, 1}));
    EXPECT_EQ(corvane::JsonCoding<vellora::TimelapseExport>::decode(saving.at(Document::exportKey), {}).filename, QStringLiteral("Harbour"));
}

#ifdef VELLORA_SLOW_FOLDER_SHIM
// The frames one adjustment has keyframes on.
template <typename Keyframed>
std::set<std::int64_t> keysOf(const Keyframed& keyframed)
{
    // The keys of one adjustment's filters, where keyframeIndexes() gives those of the whole
    // colour adjustment; the test below keys exposure and motion apart and must see each.
    std::set<std::int64_t> keys;
    for (const auto& entry : keyframed.filters)
        keys.insert(entry.first);
    return keys;
}

// A window of folders a (6 frames), b (6) and c (8), relaunched with a slow
// to answer; meanwhile the user opens x (4 frames) in it and keys its second
// frame. Every keyframe ends on its own frame, after x's, those of c's frames
// too while c is away, and so does a relaunch from what the window saves.
TEST_F(DocumentTest, AFolderImportedDuringASlowRestorationLeavesEveryKeyframeOnItsOwnFrame)
{
    // This body runs in a child process, once with c present and once with it away, and the parent
    // learns of its failures through the exit code.
    const auto importDuringSlowRestoration = [this](bool cAway) {
        // The folder on disk is "a-slow" and the SlowFolder below is given "a"; the other
        // slow-disk tests pair their names in the same way, as "shoot-slow" with "shoot".
        const auto a = makeFrames(6, "a-slow");
        const auto b = makeFrames(6, "b");
        const auto c = makeFrames(8, "c");
        const auto x = makeFrames(4, "x");
        std::vector<vellora::TimelapseFrame> frames = a;
        frames.insert(frames.end(), b.begin(), b.end());
        frames.insert(frames.end(), c.begin(), c.end());
        Document saved;
        saved.makeWindowControllers();
        saved.timelapse().setFrames(frames);
        auto edition = saved.timelapse().edition();
        // A3, B2, C3 and C8 for the exposure, A6 for the motion.
        for (const std::int64_t key : {2, 7, 14, 19})
            edition.colorAdjustment.exposureAdjust.toggleKey(key);
        edition.colorAdjustment.motion.toggleKey(5);
        saved.timelapse().setEdition(edition);
        const corvane::Json state = saved.encodeRestorableState();
        if (cAway)
            std::filesystem::rename(files.path() / "c", files.path() / "c-unplugged");
        // Made after the state is saved, so that the saving window has finished with the folder
        // before it stops answering.
        const vellora_testing::SlowFolder slow(files.path(), "a");

        vellora_testing::ScriptedAlertPresenter alerts;
        Document restored;
        restored.makeWindowControllers();
        QSignalSpy finished(&restored, &Document::restorationFinished);
        restored.restoreState(state);
        // Waits until the restoration has really asked for the held folder; an import started
        // earlier might simply come first and prove nothing.
        ASSERT_TRUE(processEventsUntil([&] { return !slow.asked().empty(); }));
        restored.importChosenFrames({QUrl::fromLocalFile(QString::fromStdString((files.path() / "x").string()))});
        // The window shows exactly x at this point, so the key set at position 1 below is on x's
        // second frame.
        ASSERT_TRUE(processEventsUntil([&] { return restored.timelapse().frames() == x; }));
        auto adjustment = restored.timelapse().colorAdjustment();
        adjustment.exposureAdjust.toggleKey(1);
        restored.timelapse().setColorAdjustment(adjustment);
        using Keys = std::set<std::int64_t>;
        const auto savedKeys = [](const corvane::Json& saving) {
            const auto adjusted = corvane::JsonCoding<vellora::TimelapseEdition>::decode(saving.at(Document::editionKey), {}).colorAdjustment;
            return std::pair(keysOf(adjusted.exposureAdjust), keysOf(adjusted.motion));
        };
        // The saved list has a at 0 to 5, b at 6 to 11 and c at 12 to 19. With x's four frames in
        // front, the exposure keys 2, 7, 14 and 19 become 6, 11, 18 and 23, the motion key 5
        // becomes 9, and the user's own key stays at 1.
        const std::pair<Keys, Keys> allKeys{{1, 6, 11, 18, 23}, {9}};
        // Saved while a is still held: the user's import and the frames still to come have to be
        // in it together, or quitting now would lose one of them.
        const corvane::Json whileRestoring = restored.encodeRestorableState();
        EXPECT_EQ(whileRestoring.at(Document::framesKey).size(), 24u) << "x's frames, then the saved ones";
        EXPECT_EQ(savedKeys(whileRestoring), allKeys);

        slow.letGo();
        ASSERT_TRUE(processEventsUntil([&] { return finished.count() == 1; }));
        std::vector<vellora::TimelapseFrame> shown = x;
        // The frames of c are the last eight of the list, so leaving them off the end gives what
        // the window can show while c is away.
        shown.insert(shown.end(), frames.begin(), frames.end() - (cAway ? 8 : 0));
        EXPECT_EQ(restored.timelapse().frames(), shown);
        const auto& now = restored.timelapse().colorAdjustment();
        // Keys 18 and 23 stand on c's frames and are not shown while it is away, but the saved
        // state checked below still holds them.
        EXPECT_EQ(keysOf(now.exposureAdjust), cAway ? Keys({1, 6, 11}) : allKeys.first);
        EXPECT_EQ(keysOf(now.motion), allKeys.second);
        const corvane::Json saving = restored.encodeRestorableState();
        EXPECT_EQ(saving.at(Document::framesKey).size(), 24u) << "c's frames are kept while it is away";
        EXPECT_EQ(savedKeys(saving), allKeys);

        // The folder returns before the relaunch, so all 24 frames can be read and both runs end
        // on the same keys.
        if (cAway)
            std::filesystem::rename(files.path() / "c-unplugged", files.path() / "c");
        const auto relaunched = restoredWindow(saving);
        EXPECT_EQ(relaunched->timelapse().frames().size(), 24u);
        EXPECT_EQ(keysOf(relaunched->timelapse().colorAdjustment().exposureAdjust), allKeys.first);
        EXPECT_EQ(keysOf(relaunched->timelapse().colorAdjustment().motion), allKeys.second);
    };
    // Has to be alive when EXPECT_EXIT starts its child, so that the child has the slow-folder
    // library from its start.
    const vellora_testing::PreloadInChildren slowDisk(VELLORA_SLOW_FOLDER_SHIM);
    for (const bool cAway : {false, true}) {
        SCOPED_TRACE(cAway ? "c away" : "every folder there");
        // Failed expectations in a child do not count in the parent, so the child exits with their
        // number and 0 means that all held. std::_Exit ends it without running destructors, so a
        // child does not delete the fixture's files.
        EXPECT_EXIT(std::_Exit(vellora_testing::failuresInChild([&] { importDuringSlowRestoration(cAway); })), testing::ExitedWithCode(0), "");
    }
}
#endif

#ifdef VELLORA_SLOW_FOLDER_SHIM
// Windows whose frames sit on disks that do not answer, and a step of the
// user's meanwhile; each case in a child with the slow-folder library preloaded.
class SlowDiskTest : public DocumentWindowFixture {
protected:
    // The window shows `frames` and starts reading their luminance.
    void readLuminancesOf(const std::vector<vellora::TimelapseFrame>& frames)
    {
        // The frames and the luminance method are set before the reading is started. The call
        // returns with the reading under way, so callers ask isProcessing() whether it is still
        // waiting.
        timelapse().setFrames(frames);
        auto edition = timelapse().edition();
        edition.imageDeflickering.method = vellora::ImageDeflickering::Method::luminance;
        timelapse().setEdition(edition);
        controller().showWindow();
        EXPECT_TRUE(waitForContent(DocumentContentSection::frames));
        document->luminanceReader().readLuminances();
    }
};

// This process as on a machine of `processors` processors, no more than
// four, whose pools have their fewest threads (four): the fixture's window may
// have made our pools already, as large as this machine's processors made them.
void useProcessors(int processors)
{
    // Process id 0 means the calling thread, and threads it starts later take over its mask.
    // Asking for more processors than are allowed is a fatal failure here, which ends just this
    // function: callers wrap the call to stop as well.
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    ASSERT_GE(CPU_COUNT(&allowed), processors);
    cpu_set_t kept;
    CPU_ZERO(&kept);
    // Keeps the first allowed processors in order, since the allowed ones need not start at 0:
    // from 2, 3 and 5, a call for two keeps 2 and 3.
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < processors; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &kept);
            ++taken;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof kept, &kept), 0);
    // Checks that Qt counts the processors from the new mask, as code that sizes its work by
    // idealThreadCount() depends on it.
    ASSERT_EQ(QThread::idealThreadCount(), processors);
    for (QThreadPool* pool : {&platform::workPool(), &platform::diskWaitPool()})
        pool->setMaxThreadCount(4);
}

// Five windows relaunched on one processor, where the pool has its fewest
// threads (four), each from a folder whose disk does not answer: a folder of
// a fast disk imported meanwhile shows its frames while they are still held.
TEST_F(SlowDiskTest, AFolderImportedWhileFiveWindowsRestoreFromHeldFoldersOnOneProcessorShowsItsFrames)
{
    const auto importDuringHeldRestorations = [this] {
        ASSERT_NO_FATAL_FAILURE(useProcessors(1));
        std::vector<corvane::Json> states;
        // Kept outside the loop, since each folder has to stay held until all the windows are
        // restoring and the import is done.
        std::vector<std::unique_ptr<vellora_testing::SlowFolder>> held;
        for (int window = 0; window < 5; ++window) {
            const std::string name = "held-" + std::to_string(window);
            Document saved;
            saved.makeWindowControllers();
            // Each window is saved while its folder still answers; the folder is held right after
            // the state is taken.
            saved.timelapse().setFrames(makeFrames(2, name + "-slow"));
            states.push_back(saved.encodeRestorableState());
            held.push_back(std::make_unique<vellora_testing::SlowFolder>(files.path(), name));
        }
        std::vector<std::unique_ptr<Document>> restored;
        for (const auto& state : states) {
            restored.push_back(std::make_unique<Document>());
            restored.back()->makeWindowControllers();
            restored.back()->restoreState(state);
        }
        // Every thread of the pool the restorations run on waits for a held disk.
        auto& pool = platform::diskWaitPool();
        // Five restorations on four threads fill the pool and leave one waiting in the queue, so
        // work that needed this pool could not start now.
        EXPECT_TRUE(processEventsUntil([&] { return pool.activeThreadCount() == pool.maxThreadCount(); }));

        const auto fast = makeFrames(3, "fast");
        document->importChosenFrames({QUrl::fromLocalFile(QString::fromStdString((files.path() / "fast").string()))});
        EXPECT_TRUE(processEventsUntil([&] { return timelapse().frames() == fast; }, 20000)) << "the import waited for the held disks";
        // All five windows are still restoring after the import, which shows that it did not get
        // its turn from a folder that had been let go.
        EXPECT_TRUE(std::all_of(restored.begin(), restored.end(), [](const auto& window) { return window->isRestoring(); }));

        // The restorations are let go and waited for, so that the child does not exit with pool
        // threads still blocked.
        for (const auto& folder : held)
            folder->letGo();
        EXPECT_TRUE(processEventsUntil(
            [&] { return std::none_of(restored.begin(), restored.end(), [](const auto& window) { return window->isRestoring(); }); }, 20000));
    };
    const vellora_testing::PreloadInChildren slowDisk(VELLORA_SLOW_FOLDER_SHIM);
    EXPECT_EXIT(std::_Exit(vellora_testing::failuresInChild(importDuringHeldRestorations)), testing::ExitedWithCode(0), "");
}

// Edit > Profiles… in one window on four processors, while another shows
// and reads the luminance of frames whose disk does not answer: its player
// waits on the frame it draws and the reading on a frame per processor, yet
// the sheet lists the stored profiles while the disk is still held.
TEST_F(SlowDiskTest, TheProfilesSheetListsTheStoredProfilesWhileAReadingWaitsOnAHeldFolder)
{
    // The reading takes a thread per processor but one: only four of them fill the pool.
    if (QThread::idealThreadCount() < 4)
        GTEST_SKIP() << "needs a machine of four processors";
    const auto profilesDuringHeldReading = [this] {
        // Four processors give the reading its three helpers, which together with the player's
        // frame make up the pool's four threads.
        ASSERT_NO_FATAL_FAILURE(useProcessors(4));
        vellora::ProfileRecord dawn;
        dawn.name = QStringLiteral("Dawn");
        // Stored directly, without a ProfileManager, so the sheet has to read the list from the
        // settings while the disk is held.
        vellora::ProfileListWriter::store({dawn});
        // Five chunks of frames for the reading: more than it has threads.
        const auto frames = makeFrames(24, "shoot-slow");
        const vellora_testing::SlowFolder slow(files.path(), "shoot");
        readLuminancesOf(frames);
        // The player's frame and the reading's three helpers take every thread of the pool they run on.
        auto& pool = platform::diskWaitPool();
        // The sheet is opened once the pool is known to be full; earlier, its reading could have
        // found a free thread and the test would pass either way.
        EXPECT_TRUE(processEventsUntil([&] { return pool.activeThreadCount() == pool.maxThreadCount(); }));

        Document other;
        other.makeWindowControllers();
        other.documentWindowController().showWindow();
        other.documentWindowController().showProfileWindow(nullptr);
        QDialog* sheet = other.documentWindowController().sheetWindowController();
        // EXPECT and the null checks after it, rather than an ASSERT: a missing sheet still lets
        // the body reach letGo() and wait for the reading to end.
        EXPECT_TRUE(sheet);
        auto* list = sheet ? sheet->findChild<vellora::ProfileTableView*>() : nullptr;
        EXPECT_TRUE(list);
        EXPECT_TRUE(list && processEventsUntil([&] {
            return list->model()->rowCount() == 1 && list->model()->index(0, 0).data().toString() == QStringLiteral("Dawn");
        }, 20000)) << "the list waited for the reading";
        // If the reading had ended by now, the list could have been waiting for it after all.
        EXPECT_TRUE(document->luminanceReader().isProcessing()) << "the reading still waits on its disk";
        if (sheet) {
            EXPECT_FALSE(vellora_testing::saveWindowGrab(sheet, QStringLiteral("profiles-during-held-reading")).isEmpty());
        }

        slow.letGo();
        EXPECT_TRUE(processEventsUntil([&] { return !document->luminanceReader().isProcessing(); }, 20000));
    };
    const vellora_testing::PreloadInChildren slowDisk(VELLORA_SLOW_FOLDER_SHIM);
    EXPECT_EXIT(std::_Exit(vellora_testing::failuresInChild(profilesDuringHeldReading)), testing::ExitedWithCode(0), "");
}

// The window whose reading waits on its disk and another in front of it:
// each window's Edit > Profiles… says on the accessibility bus what its
// toolbar button shows, and pressed there acts on its own window.
TEST_F(SlowDiskTest, EachWindowsProfilesItemFollowsItsOwnButtonWhileOneOfThemReads)
{
    const auto profilesItemsBesideHeldReading = [this] {
        const auto frames = makeFrames(6, "shoot-slow");
        // The folder is held before the reading starts, so the first window stays busy through all
        // the checks until letGo().
        const vellora_testing::SlowFolder slow(files.path(), "shoot");
        readLuminancesOf(frames);
        Document other;
        other.makeWindowControllers();
        other.timelapse().setFrames(makeFrames(2, "other"));
        other.documentWindowController().showWindow();
        // The second window's content is looked up here because the fixture's waitForContent()
        // takes a section and no window.
        EXPECT_TRUE(processEventsUntil([&] {
            const auto* shown = other.documentWindowController().documentContentViewController();
            return shown && shown->contentSection() == DocumentContentSection::frames;
        }));
        QWidget* front = other.documentWindowController().window();
        // The busy window must not be the active one: an item that followed the active window
        // instead of its own would then show the wrong state for it.
        front->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(front));

        // The expected state differs between the two windows, so items sharing one state would
        // fail in one of the rows.
        const struct {
            const char* window;
            vellora::DocumentWindowController& controller;
            bool enabled;
        } windows[] = {{"reading", controller(), false}, {"in front", other.documentWindowController(), true}};
        for (const auto& [name, shown, enabled] : windows) {
            SCOPED_TRACE(name);
            QWidget* window = shown.window();
            const auto buttons = window->findChildren<QToolButton*>();
            // The button is found by the end of its object name, ".profile", whatever stands
            // before it in each window.
            const auto button = std::find_if(buttons.begin(), buttons.end(), [](const QToolButton* found) { return found->objectName().endsWith(QStringLiteral(".profile")); });
            ASSERT_NE(button, buttons.end());
            QAccessibleInterface* item = vellora_testing::menuItemOnTheBus(*window, vellora::DocumentWindowActions::showProfileWindow);
            ASSERT_TRUE(item);
            EXPECT_EQ((*button)->isEnabled(), enabled);
            EXPECT_EQ(!item->state().disabled, enabled);
            // Pressed in both rows, also where the item is disabled: the action itself has to do
            // nothing there, not merely look unavailable.
            item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            // The sheet is expected to open within 5000 in the enabled window. In the other the
            // wait has to run out, so its limit is short, at 250.
            EXPECT_EQ(processEventsUntil([&] { return shown.hasSheet(); }, enabled ? 5000 : 250), enabled);
            EXPECT_FALSE(controller().hasSheet()) << "nothing opens on the reading window";
            // The sheet is closed and its end waited for, so the window is left as it was before
            // its item was pressed.
            if (QDialog* sheet = shown.sheetWindowController())
                sheet->reject();
            EXPECT_TRUE(processEventsUntil([&] { return !shown.hasSheet(); }));
        }
        EXPECT_TRUE(document->luminanceReader().isProcessing()) << "the reading still waits on its disk";
        slow.letGo();
        EXPECT_TRUE(processEventsUntil([&] { return !document->luminanceReader().isProcessing(); }, 20000));
    };
    const vellora_testing::PreloadInChildren slowDisk(VELLORA_SLOW_FOLDER_SHIM);
    EXPECT_EXIT(std::_Exit(vellora_testing::failuresInChild(profilesItemsBesideHeldReading)), testing::ExitedWithCode(0), "");
}
#endif

TEST_F(DocumentTest, FramesWhoseNamesAreNoUtf8ComeBackWithTheirWindowAndNameIt)
{
    // The byte e9 is an accented e in Latin-1, but followed by a space or a dot it is no valid
    // UTF-8. A path turned into text and back would lose it and no longer name the file.
    const std::string folder = "caf\xe9 at dusk";
    const auto latin1 = files.write(folder + "/IMG_\xe9.jpg", "not decoded");
    Document saved;
    // The files hold plain text and not images, so restoring has to bring a frame back without
    // decoding its picture.
    const corvane::Json state = savedState(saved, {vellora::TimelapseFrame(platform::fileURL(files.write(folder + "/IMG_1.jpg", "not decoded"))),
        vellora::TimelapseFrame(platform::fileURL(files.write(folder + "/IMG_2.jpg", "not decoded"))), vellora::TimelapseFrame(platform::fileURL(latin1))});

    controller().showWindow();
    QSignalSpy finished(document.get(), &Document::restorationFinished);
    document->restoreState(state);
    ASSERT_TRUE(processEventsUntil([&] { return finished.count() == 1; }));
    EXPECT_EQ(timelapse().frames().size(), 3u);
    // The path is compared as bytes with the one written, since a count of three alone would not
    // show that the name survived.
    EXPECT_TRUE(std::any_of(timelapse().frames().begin(), timelapse().frames().end(),
        [&](const vellora::TimelapseFrame& frame) { return platform::filePath(frame.url()) == latin1; }));

    Document opened;
    opened.importChosenFrames({platform::fileURL(latin1)});
    // The export name is text, where the invalid byte appears as the replacement character. It is
    // there as soon as importChosenFrames() returns, without a turn of the main loop.
    EXPECT_EQ(opened.timelapse().timelapseExport().filename, QStringLiteral("caf\uFFFD at dusk")) << "named after its folder";
}

TEST_F(DocumentTest, ABadRestoredValueDropsOnlyItself)
{
    Document saved;
    const corvane::Json good = savedState(saved, makeFrames(2));
    // Each case puts one wrong value in an otherwise good state: a wrong type, an unknown word, or
    // a list whose entries are a web address, a bare path and a number, none of which may become a
    // frame.
    const struct {
        const char* key;
        corvane::Json value;
    } cases[] = {
        {Document::framesKey, 5},
        {Document::framesKey, corvane::Json::array({"https://example.com/a.jpg", "/etc/passwd", 7})},
        {Document::editionKey, "text"},
        {Document::editionKey, {{"transform", 3}}},
        {Document::exportKey, corvane::Json::array({1, 2})},
        {Document::sectionKey, "nowhere"},
        {Document::sectionKey, 5},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(std::string(example.key) + " " + example.value.dump());
        Document restored;
        restored.makeWindowControllers();
        corvane::Json state = good;
        // A copy of the good state with one key replaced, so that whatever else is missing
        // afterwards was dropped along with the bad value.
        state[example.key] = example.value;
        QSignalSpy finished(&restored, &Document::restorationFinished);
        restored.restoreState(state);
        ASSERT_TRUE(processEventsUntil([&] { return finished.count() == 1; }));
        // As a std::string it is compared by its characters; comparing the two character pointers
        // would compare addresses.
        const std::string key = example.key;
        EXPECT_EQ(restored.timelapse().frames().size(), key == Document::framesKey ? 0u : 2u);
        // Keyframes are kept up to the frames that came back.
        const bool keepsKeyframes = key != Document::editionKey && key != Document::framesKey;
        // Keyframes depend on two keys: a bad edition holds none, and with bad frames there is no
        // frame left for them to stand on.
        EXPECT_EQ(restored.timelapse().edition().colorAdjustment.keyframeIndexes().size(), keepsKeyframes ? 2u : 0u);
        EXPECT_EQ(restored.timelapse().timelapseExport().filename.has_value(), key != Document::exportKey);
        // An unreadable section falls back to the frames section, while the good state opens the
        // preview.
        EXPECT_EQ(restored.section(), key == Document::sectionKey ? DocumentContentSection::frames : DocumentContentSection::preview);
    }
}

TEST_F(DocumentTest, RestoredFramesAreTheSavedListInItsOrderWhateverTheImportPreferencesSay)
{
    const auto made = makeFrames(4);
    // Reordered by the user, one frame twice, and the last keyframe on the duplicate.
    const std::vector<vellora::TimelapseFrame> listed = {made[2], made[0], made[3], made[0], made[1]};
    Document saved;
    saved.makeWindowControllers();
    saved.timelapse().setFrames(listed);
    auto edition = saved.timelapse().edition();
    // Position 4 is the fifth entry, made[1]. If the repeated made[0] were dropped or the list
    // sorted by name, the key would stand on another frame or on none.
    edition.colorAdjustment.exposureAdjust.toggleKey(4);
    saved.timelapse().setEdition(edition);
    const corvane::Json state = saved.encodeRestorableState();

    // A prefix filter once used to add one photo, remembered by the import panel.
    const auto preferences = vellora::SettingsKeys::standardDefaults();
    // These preferences would narrow an import to names starting with "frame-03", so a restoration
    // that went through the import filter would lose frames.
    preferences.set(vellora::SettingsKeys::preferredImportMatchingMethod(), vellora::FilenameFilterMethod::matchPrefix);
    preferences.set(vellora::SettingsKeys::preferredImportMatchingPattern(), QStringLiteral("frame-03"));
    QSignalSpy finished(document.get(), &Document::restorationFinished);
    document->restoreState(state);
    // A save before the frames are back writes what is being restored, not an empty window.
    EXPECT_EQ(document->encodeRestorableState(), state);
    // The result is kept instead of asserted at once, so that the preferences are put back even
    // when the wait fails; a filter left behind could narrow the imports of later tests.
    const bool restored = processEventsUntil([&] { return finished.count() == 1; });
    preferences.set(vellora::SettingsKeys::preferredImportMatchingMethod(), vellora::FilenameFilterMethod::noFiltering);
    preferences.set(vellora::SettingsKeys::preferredImportMatchingPattern(), QString());
    ASSERT_TRUE(restored);

    EXPECT_EQ(timelapse().frames(), listed);
    EXPECT_EQ(timelapse().edition().colorAdjustment.keyframeIndexes(), (std::set<std::int64_t>{4}));
    // Saving again gives the same list, so order and duplicate last through any number of
    // relaunches.
    EXPECT_EQ(document->encodeRestorableState().at(Document::framesKey), state.at(Document::framesKey));
}

TEST_F(DocumentTest, OpeningFramesFromAURLImportsThem)
{
    makeFrames(3, "Dunes");
    // A folder's address is enough: its three frames are imported, on a later turn of the loop, so
    // their number is waited for.
    document->readFromURL(QUrl::fromLocalFile(QString::fromStdString((files.path() / "Dunes").string())));
    EXPECT_TRUE(processEventsUntil([&] { return timelapse().frames().size() == 3; }));
}

} // namespace
