/*
 * Runs edits, selection moves and queries on a Timelapse and compares its frames, selection,
 * posted editions and undo state with what is expected. The main test is a table: for each row a
 * new time-lapse is filled with numbered frames, edited by the row's function, then undone and
 * redone if the row says so. PostedEditions listens to the change notification of that one object,
 * so that each phase can be matched with what it posted. Shorter tests cover the grouping of undo
 * steps, the query methods and equality.
 */
#include "Vellora/model/Timelapse.h"

#include "Corvane/foundation/collections/KeyedOrder.h"
#include "Platform/foundation/NotificationCenter.h"

#include <QtCore/QCoreApplication>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

using platform::IndexSet;
using vellora::Timelapse;
using vellora::TimelapseFrame;

namespace {

TimelapseFrame frame(const QString& name)
{
    return TimelapseFrame(QUrl::fromLocalFile(QStringLiteral("/frames/") + name + QStringLiteral(".jpg")));
}

std::vector<TimelapseFrame> frames(const std::vector<QString>& names)
{
    std::vector<TimelapseFrame> result;
    for (const auto& name : names)
        result.push_back(frame(name));
    return result;
}

// Each name is the frame's starting position, so an expected list such as 2, 3, 0, 1, 4 shows
// directly where every frame went.
std::vector<QString> numbered(int count)
{
    std::vector<QString> names;
    for (int i = 0; i < count; ++i)
        names.push_back(QString::number(i));
    return names;
}

std::vector<QString> names(const Timelapse& timelapse)
{
    std::vector<QString> result;
    for (const auto& each : timelapse.frames())
        result.push_back(each.filename());
    return result;
}

// The editions a time-lapse posts, in order, as their descriptions.
class PostedEditions {
public:
    // The observer captures `this`, so the object must stay at one address while it is registered:
    // copying is deleted and the destructor removes the token. Passing the time-lapse's address
    // limits it to that object's notifications.
    explicit PostedEditions(const Timelapse& timelapse)
    {
        token = platform::NotificationCenter::defaultCenter().addObserver(
            Timelapse::didChangeFramesNotification(), &timelapse, [this](const platform::Notification& note) {
                // A notification without an edition is still recorded, as "no edition", so it
                // makes the comparison fail instead of going unnoticed.
                const auto edition = corvane::SelectableArrayEdition::edition(note);
                posted.push_back(edition ? edition->description() : "no edition");
            });
    }
    ~PostedEditions() { platform::NotificationCenter::defaultCenter().removeObserver(token); }
    PostedEditions(const PostedEditions&) = delete;
    PostedEditions& operator=(const PostedEditions&) = delete;

    // Empties the list as it is read, so the posts of the edit, the undo and the redo are each
    // compared alone.
    std::vector<std::string> take() { return std::exchange(posted, {}); }

private:
    platform::NotificationCenter::ObserverToken token = 0;
    std::vector<std::string> posted;
};

struct FrameEditCase {
    const char* name;
    int frameCount;
    IndexSet selection;
    std::function<void(Timelapse&)> edit;
    std::vector<QString> expectedFrames;
    // Positions after the edit. The selection follows frames that move: with frame 1 of five
    // selected, moving {0, 1} to 5 gives 2, 3, 4, 0, 1 and the selection {4}.
    IndexSet expectedSelection;
    // Empty when the edit must do nothing at all.
    std::string expectedEdition;
    // Changes made through selectFrames and the navigation calls post a select edition and leave
    // nothing to undo, while setSelection posts a reload and can be undone.
    bool undoable;
};

} // namespace

TEST(Timelapse, FrameEditsPostTheirEditionAndUndo)
{
    // A move target counts positions before the moved frames are taken out: {0, 1} to 4 puts them
    // in front of frame 4, giving 2, 3, 0, 1, 4. Reducing by n removes the positions divisible by
    // n, so 7 frames reduced by 3 lose 0, 3 and 6. Steps clamp to the first or last frame even at
    // the int limits: 1 minus the smallest int lies past the int range and must still end at 4.
    const std::vector<FrameEditCase> cases = {
        {"move to a target inside", 5, {}, [](Timelapse& t) { t.moveFrames({0, 1}, 4); },
         {"2", "3", "0", "1", "4"}, {}, "move(from: {0, 1}, to: 4)", true},
        {"move to the end, flags travel", 5, {1}, [](Timelapse& t) { t.moveFrames({0, 1}, 5); },
         {"2", "3", "4", "0", "1"}, {4}, "move(from: {0, 1}, to: 5)", true},
        {"move the selection", 5, {3, 4}, [](Timelapse& t) { t.moveSelectedFrames(0); },
         {"3", "4", "0", "1", "2"}, {0, 1}, "move(from: {3, 4}, to: 0)", true},
        {"reduce by 2", 7, {}, [](Timelapse& t) { t.reduceAmountOfFrames(2); },
         {"1", "3", "5"}, {}, "remove(at: {0, 2, 4, 6})", true},
        {"reduce by 3", 7, {}, [](Timelapse& t) { t.reduceAmountOfFrames(3); },
         {"1", "2", "4", "5"}, {}, "remove(at: {0, 3, 6})", true},
        {"reduce by 0", 7, {}, [](Timelapse& t) { t.reduceAmountOfFrames(0); },
         numbered(7), {}, "", false},
        {"select beyond the frames", 5, {}, [](Timelapse& t) { t.selectFrames({2, 9}); },
         numbered(5), {2}, "select(selection: {2})", false},
        {"assign a selection", 5, {}, [](Timelapse& t) { t.setSelection({2, 9}); },
         numbered(5), {2}, "reload(selection: {2})", true},
        {"assign the same selection", 5, {2}, [](Timelapse& t) { t.setSelection({2}); },
         numbered(5), {2}, "", false},
        {"assign the same frames", 5, {1}, [](Timelapse& t) { t.setFrames(frames(numbered(5))); },
         numbered(5), {1}, "", false},
        {"assign new frames", 3, {1}, [](Timelapse& t) { t.setFrames(frames({"a", "b"})); },
         {"a", "b"}, {}, "reload(selection: {})", true},
        {"append keeps the selection", 5, {1}, [](Timelapse& t) { t.appendFrames(frames({"a", "b"})); },
         {"0", "1", "2", "3", "4", "a", "b"}, {1}, "insert(count: 2, at: 5)", true},
        {"prepend", 2, {1}, [](Timelapse& t) { t.prependFrames(frames({"a"})); },
         {"a", "0", "1"}, {2}, "insert(count: 1, at: 0)", true},
        {"insert nothing", 2, {}, [](Timelapse& t) { t.insertFrames({}, 1); },
         numbered(2), {}, "", false},
        {"replace keeps the flag", 3, {2}, [](Timelapse& t) { t.replaceFrames(frame("a"), 2); },
         {"0", "1", "a"}, {2}, "replace(at: 2)", true},
        {"remove the selection", 5, {1, 3}, [](Timelapse& t) { t.removeSelectedFrames(); },
         {"0", "2", "4"}, {}, "remove(at: {1, 3})", true},
        {"remove shifts the selection", 5, {4}, [](Timelapse& t) { t.removeFrames({0}); },
         {"1", "2", "3", "4"}, {3}, "remove(at: {0})", true},
        {"remove all", 3, {0}, [](Timelapse& t) { t.removeAllFrames(); },
         {}, {}, "remove(at: {0, 1, 2})", true},
        {"arrange by a key, flags travel", 3, {0}, [](Timelapse& t) {
             // Keyed by the frame's number, negated: the last frame first.
             t.arrangeFrames(corvane::stableOrderByKey(t.frames(), [] { return [](const TimelapseFrame& f) { return -f.filename().toInt(); }; }));
         },
         {"2", "1", "0"}, {2}, "reload(selection: {2})", true},
        {"arrange, flags travel", 3, {0}, [](Timelapse& t) { t.arrangeFrames({2, 0, 1}); },
         {"2", "0", "1"}, {1}, "reload(selection: {1})", true},
        {"arrange in the order they stand", 3, {0}, [](Timelapse& t) { t.arrangeFrames({0, 1, 2}); },
         numbered(3), {0}, "", false},
        {"reverse", 4, {0, 1}, [](Timelapse& t) { t.reverseFramesOrder(); },
         {"3", "2", "1", "0"}, {2, 3}, "reload(selection: {2, 3})", true},
        {"next clamps at the end", 5, {1}, [](Timelapse& t) { t.selectNextFrame(10); },
         numbered(5), {4}, "select(selection: {4})", false},
        {"previous clamps at the start", 5, {4}, [](Timelapse& t) { t.selectPreviousFrame(10); },
         numbered(5), {0}, "select(selection: {0})", false},
        {"the largest step clamps at the end", 5, {1}, [](Timelapse& t) { t.selectNextFrame(std::numeric_limits<int>::max()); },
         numbered(5), {4}, "select(selection: {4})", false},
        {"the largest step clamps at the start", 5, {4}, [](Timelapse& t) { t.selectPreviousFrame(std::numeric_limits<int>::max()); },
         numbered(5), {0}, "select(selection: {0})", false},
        {"the smallest step back clamps at the end", 5, {1}, [](Timelapse& t) { t.selectPreviousFrame(std::numeric_limits<int>::min()); },
         numbered(5), {4}, "select(selection: {4})", false},
        {"next from a wide selection", 5, {1, 3}, [](Timelapse& t) { t.selectNextFrame(); },
         numbered(5), {4}, "select(selection: {4})", false},
        {"next from the last frame narrows", 4, {1, 3}, [](Timelapse& t) { t.selectNextFrame(); },
         numbered(4), {3}, "select(selection: {3})", false},
        {"next already at the end", 5, {4}, [](Timelapse& t) { t.selectNextFrame(); },
         numbered(5), {4}, "", false},
        {"first", 3, {}, [](Timelapse& t) { t.selectFirstFrame(); },
         numbered(3), {0}, "select(selection: {0})", false},
        {"last", 3, {}, [](Timelapse& t) { t.selectLastFrame(); },
         numbered(3), {2}, "select(selection: {2})", false},
        {"all", 3, {1}, [](Timelapse& t) { t.selectAllFrames(); },
         numbered(3), {0, 1, 2}, "select(selection: {0, 1, 2})", false},
        {"none", 3, {1}, [](Timelapse& t) { t.deselectAllFrames(); },
         numbered(3), {}, "select(selection: {})", false},
        {"navigation without a selection", 3, {}, [](Timelapse& t) { t.selectNextFrame(); t.selectPreviousFrame(); },
         numbered(3), {}, "", false},
        {"an empty time-lapse", 0, {}, [](Timelapse& t) {
             // Every call here must leave an empty time-lapse as it is, with no post and no undo
             // step, including those that would otherwise pick a first or last frame.
             t.arrangeFrames({});
             t.reverseFramesOrder();
             t.selectFirstFrame();
             t.selectLastFrame();
             t.selectAllFrames();
             t.removeAllFrames();
             t.reduceAmountOfFrames(2);
         },
         {}, {}, "", false},
    };

    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Timelapse timelapse;
        // Frames come before the selection, because selecting drops positions that have no frame:
        // {2, 9} on five frames keeps only {2}.
        timelapse.setFrames(frames(numbered(test.frameCount)));
        timelapse.selectFrames(test.selection);
        // Without this the setup would stay undoable, and canUndo() would be true for rows that
        // must not register anything.
        timelapse.undoManager().removeAllActions();
        const auto originalFrames = names(timelapse);
        // Starts listening only after the setup, and is destroyed before the time-lapse it
        // observes, being declared after it.
        PostedEditions posted(timelapse);

        test.edit(timelapse);
        EXPECT_EQ(names(timelapse), test.expectedFrames);
        EXPECT_EQ(timelapse.selection(), test.expectedSelection);
        const auto expectedPosts = test.expectedEdition.empty() ? std::vector<std::string>{} : std::vector<std::string>{test.expectedEdition};
        EXPECT_EQ(posted.take(), expectedPosts);
        ASSERT_EQ(timelapse.undoManager().canUndo(), test.undoable);
        if (!test.undoable)
            continue;

        timelapse.undoManager().undo();
        EXPECT_EQ(names(timelapse), originalFrames);
        EXPECT_EQ(timelapse.selection(), test.selection);
        // Undo is expected to post a reload with the starting selection whatever the edit posted,
        // even for a move or an insert.
        EXPECT_EQ(posted.take(), std::vector<std::string>{corvane::SelectableArrayEdition::reload(test.selection).description()});
        // One undo must use up the whole edit, so a single edit may not register two steps.
        EXPECT_FALSE(timelapse.undoManager().canUndo());

        timelapse.undoManager().redo();
        EXPECT_EQ(names(timelapse), test.expectedFrames);
        EXPECT_EQ(timelapse.selection(), test.expectedSelection);
        EXPECT_EQ(posted.take().size(), 1u);
        EXPECT_TRUE(timelapse.undoManager().canUndo());
    }
}

TEST(Timelapse, EachFrameEditOfASeparateTurnIsItsOwnUndoStep)
{
    Timelapse timelapse;
    timelapse.setFrames(frames(numbered(4)));
    // Undo steps registered in one turn of the event loop are grouped, so processing events
    // between the edits closes each group.
    QCoreApplication::processEvents();
    timelapse.removeFrames({0});
    QCoreApplication::processEvents();
    timelapse.reverseFramesOrder();
    QCoreApplication::processEvents();

    // The frames stand as 3, 2, 1 here. Undo takes back the reversal, then the removal, then the
    // first assignment, which leaves no frames.
    timelapse.undoManager().undo();
    EXPECT_EQ(names(timelapse), (std::vector<QString>{"1", "2", "3"}));
    timelapse.undoManager().undo();
    EXPECT_EQ(names(timelapse), numbered(4));
    timelapse.undoManager().undo();
    EXPECT_TRUE(timelapse.frames().empty());
}

TEST(Timelapse, Queries)
{
    Timelapse timelapse;
    // With no frames the selection counts as both full and empty, and there is nothing left to
    // select.
    EXPECT_TRUE(timelapse.isFrameSelectionFull());
    EXPECT_TRUE(timelapse.isFrameSelectionEmpty());
    EXPECT_FALSE(timelapse.canSelectAllFrames());
    EXPECT_FALSE(timelapse.canRemoveAllFrames());
    EXPECT_FALSE(timelapse.canSelectNextFrame());
    EXPECT_FALSE(timelapse.firstSelectedFrame());

    timelapse.setFrames(frames(numbered(5)));
    timelapse.selectFrames({1, 3});
    EXPECT_TRUE(timelapse.canRemoveAllFrames());
    EXPECT_TRUE(timelapse.canDeselectAllFrames());
    EXPECT_FALSE(timelapse.isFrameSelectionSingle());
    EXPECT_FALSE(timelapse.isFrameSelectionFull());
    EXPECT_TRUE(timelapse.canSelectAllFrames());
    EXPECT_EQ(timelapse.selectedFrames(), frames({"1", "3"}));
    EXPECT_EQ(timelapse.firstSelectedFrame(), frame("1"));
    EXPECT_EQ(timelapse.lastSelectedFrame(), frame("3"));
    EXPECT_FALSE(timelapse.singleSelectedFrame());
    EXPECT_TRUE(timelapse.canSelectPreviousFrame());
    // Unlike the select calls, which clamp, these queries tell whether the whole step fits: from
    // {1, 3}, going back 2 would need position 1 - 2 = -1, and going on 2 would need 3 + 2 = 5,
    // one past the last.
    EXPECT_FALSE(timelapse.canSelectPreviousFrame(2));
    EXPECT_TRUE(timelapse.canSelectNextFrame());
    EXPECT_FALSE(timelapse.canSelectNextFrame(2));

    timelapse.selectFrames({4});
    EXPECT_EQ(timelapse.singleSelectedFrame(), frame("4"));
    EXPECT_FALSE(timelapse.canSelectNextFrame());
}

TEST(Timelapse, EqualityComparesFramesAndSelection)
{
    Timelapse first;
    Timelapse second;
    first.setFrames(frames(numbered(3)));
    second.setFrames(frames(numbered(3)));
    EXPECT_TRUE(first == second);
    second.selectFrames({1});
    EXPECT_FALSE(first == second);
    first.selectFrames({1});
    EXPECT_TRUE(first == second);
    // Position 1 of three maps to itself in a reversal, so both selections are still {1} and the
    // frame order alone makes the two differ.
    first.reverseFramesOrder();
    EXPECT_FALSE(first == second);
}
