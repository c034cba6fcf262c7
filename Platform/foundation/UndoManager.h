#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Records how to reverse changes, as closures registered with the object they
// act on, and replays them on request. Used on the main thread only.
//
// Registered actions collect in the open group; closing the outermost group
// makes one undo step of everything in it (nested groups join their parent).
// With grouping by event (the default), the first registration or group of a
// main-loop turn opens a top-level group that closes at the next turn, so all
// changes made in one user action are one step. Without it, registering
// outside a group stops the program.
//
// Undoing a step runs its actions in reverse order of registration; what they
// register meanwhile becomes the matching redo step, and what a redo registers
// becomes an undo step again. A registration outside undo and redo clears the
// redo steps. Groups with no action are dropped.
class UndoManager {
public:
    using Action = std::function<void()>;

    UndoManager();
    ~UndoManager();
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // `target` identifies the object the action changes, for removeAllActions(target).
    void registerUndo(const void* target, Action action);

    void beginUndoGrouping();
    // Closing a group that was never opened stops the program.
    void endUndoGrouping();
    int groupingLevel() const;
    bool groupsByEvent() const;
    void setGroupsByEvent(bool groupsByEvent);

    bool canUndo() const;
    bool canRedo() const;
    // Undoing or redoing inside a group opened by the caller stops the program;
    // the group opened for the current turn is closed first.
    void undo();
    void redo();
    bool isUndoing() const;
    bool isRedoing() const;

    // Registration is ignored while disabled; calls nest, and enabling more
    // often than disabling stops the program.
    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const;

    // Forgets every step and closes every open group.
    void removeAllActions();
    // Forgets the actions of `target`; steps left with no action go too.
    void removeAllActions(const void* target);

private:
    struct Registration {
        const void* target;
        Action action;
    };
    using Step = std::vector<Registration>;
    enum class Replay { none, undoing, redoing };
    struct State;

    void openEventGroupIfNeeded();
    void replay(std::vector<Step>& from, Replay mode);

    // Shared with the end-of-turn callback, which must not outlive the manager.
    std::shared_ptr<State> state;
};

} // namespace platform
