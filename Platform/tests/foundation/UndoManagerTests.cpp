/*
 * Drives the undo manager through a small value that registers its own reversal, and checks which
 * changes form one step. Changes made in one turn of the event loop share a group, which closes
 * when events are processed, so the tests end a turn explicitly where a new step should begin.
 * Actions registered while undoing become the redo, and those registered while redoing become the
 * undo again.
 */
#include "Platform/foundation/UndoManager.h"

#include "testing/EventLoop.h"

#include <QtCore/QCoreApplication>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using platform::UndoManager;

namespace {

// A value whose every assignment registers the assignment of its old value,
// as the model objects do: undoing an assignment is itself an assignment.
struct UndoableValue {
    // The manager's actions point back to this object, so it must stay at its address for as long
    // as they can run.
    UndoManager& undoManager;
    std::string value;

    void set(const std::string& newValue)
    {
        const std::string old = value;
        // The old value is captured by copy, since `value` is overwritten right after. When this
        // action runs, set registers the opposite change.
        undoManager.registerUndo(this, [this, old] { set(old); });
        value = newValue;
    }
};

void finishTurn()
{
    // Lets the manager's pending work run, which closes the turn's group.
    QCoreApplication::processEvents();
}

} // namespace

TEST(UndoManager, UndoRegistersRedoAndRedoRegistersUndo)
{
    UndoManager undo;
    UndoableValue text{undo, "a"};
    text.set("b");
    finishTurn();
    text.set("c");
    finishTurn();

    EXPECT_TRUE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
    undo.undo();
    EXPECT_EQ(text.value, "b");
    EXPECT_TRUE(undo.canRedo());
    undo.undo();
    EXPECT_EQ(text.value, "a");
    EXPECT_FALSE(undo.canUndo());
    undo.undo(); // nothing left: no change
    EXPECT_EQ(text.value, "a");

    undo.redo();
    EXPECT_EQ(text.value, "b");
    undo.redo();
    EXPECT_EQ(text.value, "c");
    EXPECT_FALSE(undo.canRedo());
    undo.undo();
    EXPECT_EQ(text.value, "b");
}

TEST(UndoManager, ChangesOfOneTurnAreOneStepAndTheNextTurnStartsAnother)
{
    UndoManager undo;
    UndoableValue text{undo, "a"};
    text.set("b");
    text.set("c");
    EXPECT_TRUE(undo.canUndo()); // the turn's group is still open, yet undoable
    undo.undo();                 // closes it first
    // The actions run last first: back to "b", then to "a". In the order of registration they
    // would end at "b".
    EXPECT_EQ(text.value, "a");

    undo.redo();
    // The undo registered "c" and then "b"; run in reverse, they end at "c".
    EXPECT_EQ(text.value, "c");
    finishTurn();
    text.set("d");
    finishTurn();
    undo.undo();
    EXPECT_EQ(text.value, "c");
}

TEST(UndoManager, NestedGroupsJoinTheirParent)
{
    UndoManager undo;
    // Without a group for each turn, groups open and close only by the calls below, and no events
    // need processing.
    undo.setGroupsByEvent(false);
    UndoableValue text{undo, "a"};
    undo.beginUndoGrouping();
    text.set("b");
    undo.beginUndoGrouping();
    text.set("c");
    EXPECT_EQ(undo.groupingLevel(), 2);
    undo.endUndoGrouping();
    text.set("d");
    undo.endUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 0);

    // The inner group has become part of the outer one, so a single undo takes back "b", "c" and
    // "d".
    undo.undo();
    EXPECT_EQ(text.value, "a");
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    EXPECT_EQ(text.value, "d");
}

TEST(UndoManager, ExplicitGroupsInsideOneTurnAreStillOneStep)
{
    UndoManager undo;
    UndoableValue text{undo, "a"};
    for (const char* value : {"b", "c"}) {
        undo.beginUndoGrouping();
        text.set(value);
        undo.endUndoGrouping();
    }
    finishTurn();
    // Both groups lie inside the turn's own group, so one undo reverses the two.
    undo.undo();
    EXPECT_EQ(text.value, "a");
}

TEST(UndoManager, NewActionClearsRedoButEmptyGroupsDoNot)
{
    UndoManager undo;
    UndoableValue text{undo, "a"};
    text.set("b");
    finishTurn();
    undo.undo();
    ASSERT_TRUE(undo.canRedo());

    undo.beginUndoGrouping();
    undo.endUndoGrouping();
    finishTurn();
    EXPECT_TRUE(undo.canRedo());
    EXPECT_FALSE(undo.canUndo()); // the empty group made no step

    // Registering an action is enough to clear the redo; the turn need not end first.
    text.set("x");
    EXPECT_FALSE(undo.canRedo());
}

TEST(UndoManager, DisabledRegistrationNestsAndIsIgnored)
{
    UndoManager undo;
    UndoableValue text{undo, "a"};
    undo.disableUndoRegistration();
    undo.disableUndoRegistration();
    undo.enableUndoRegistration();
    // Two disables and one enable leave one disable in force, so the change to "b" below is made
    // but not registered.
    EXPECT_FALSE(undo.isUndoRegistrationEnabled());
    text.set("b");
    undo.enableUndoRegistration();
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());
    finishTurn();
    EXPECT_FALSE(undo.canUndo());
}

TEST(UndoManager, RemovingATargetsActionsKeepsTheOthers)
{
    UndoManager undo;
    UndoableValue first{undo, "a"};
    UndoableValue second{undo, "1"};
    first.set("b");
    second.set("2");
    finishTurn();
    first.set("c");
    finishTurn();

    // The second turn held only this target's action and vanishes with it. The next undo therefore
    // reaches the first turn and puts back "1", while the first value stays at "c".
    undo.removeAllActions(&first);
    ASSERT_TRUE(undo.canUndo()); // the first turn still holds the second value's action
    undo.undo();
    EXPECT_EQ(first.value, "c");
    EXPECT_EQ(second.value, "1");
    EXPECT_FALSE(undo.canUndo());

    // The undo above left a redo behind, and this clears it too.
    undo.removeAllActions();
    EXPECT_FALSE(undo.canRedo());
}

TEST(UndoManager, TellsWhetherItIsUndoingOrRedoing)
{
    UndoManager undo;
    std::vector<std::string> seen;
    const auto record = [&] { seen.push_back(undo.isUndoing() ? "undoing" : undo.isRedoing() ? "redoing" : "neither"); };
    // Captures itself by reference so that it can register itself again each time it runs, which
    // gives the undo something to redo.
    std::function<void()> action = [&] {
        record();
        undo.registerUndo(nullptr, action);
    };
    undo.registerUndo(nullptr, action);
    undo.undo();
    undo.redo();
    EXPECT_EQ(seen, (std::vector<std::string>{"undoing", "redoing"}));
    EXPECT_FALSE(undo.isUndoing() || undo.isRedoing());
}

TEST(UndoManager, TheTurnsGroupClosesOnlyOnceTheCallersGroupsAreClosed)
{
    UndoManager undo;
    UndoableValue text{undo, "a"};
    undo.beginUndoGrouping();
    text.set("b");
    finishTurn();
    // One level is the turn's group, opened around the caller's. It cannot close while the
    // caller's is open, so the end of the turn leaves both.
    EXPECT_EQ(undo.groupingLevel(), 2);
    undo.endUndoGrouping();
    // The turn's group closes in a later round of events, not in endUndoGrouping itself.
    EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return undo.groupingLevel() == 0; }));
    undo.undo();
    EXPECT_EQ(text.value, "a");
}

TEST(UndoManagerDeathTest, MisuseStopsTheProgram)
{
    const struct {
        std::function<void(UndoManager&)> misuse;
        const char* message;
    } cases[] = {
        {[](UndoManager& undo) { undo.endUndoGrouping(); }, "endUndoGrouping without a matching beginUndoGrouping"},
        {[](UndoManager& undo) { undo.enableUndoRegistration(); }, "enableUndoRegistration without a matching disableUndoRegistration"},
        {[](UndoManager& undo) {
             undo.setGroupsByEvent(false);
             undo.registerUndo(nullptr, [] {});
         },
         "registerUndo outside a group"},
        {[](UndoManager& undo) {
             undo.setGroupsByEvent(false);
             undo.beginUndoGrouping();
             // Undo closes a turn's group by itself, but a group opened by the caller is still the
             // caller's to close.
             undo.undo();
         },
         "undo or redo inside an open group"},
    };
    for (const auto& misuse : cases) {
        SCOPED_TRACE(misuse.message);
        // Each misuse runs in a child process with a manager of its own, and the message is
        // matched as a pattern against what the child writes to standard error.
        EXPECT_DEATH(
            {
                UndoManager undo;
                misuse.misuse(undo);
            },
            misuse.message);
    }
}
