/*
 * Keeps undo and redo history as two stacks of steps, each step a list of closures. A registration
 * goes into the innermost open group; closing groups passes the list outwards until the outermost
 * one becomes a step on one of the stacks. Replaying a step opens a group of its own, so the
 * reversals its closures register travel the same path and land on the opposite stack. The replay
 * mode, set around that run, decides which stack receives them.
 */
#include "Platform/foundation/UndoManager.h"

#include "Platform/foundation/MainThread.h"

#include <QtCore/QtGlobal>

#include <algorithm>
#include <iterator>
#include <ranges>
#include <utility>

namespace platform {

struct UndoManager::State {
    // Both stacks have their most recent step at the back, where replay() takes it.
    std::vector<Step> undoSteps;
    std::vector<Step> redoSteps;
    // The open groups, outermost first.
    std::vector<Step> openGroups;
    bool groupsByEvent = true;
    // The outermost open group was opened for the current main-loop turn.
    bool eventGroupOpen = false;
    Replay replaying = Replay::none;
    int disabledCount = 0;

    // Closes the innermost group. A nested one is appended to its parent in order, so a parent
    // holding A and a child holding B and C become A, B, C. The outermost one becomes a step: for
    // redo while undoing, for undo otherwise.
    void closeGroup()
    {
        if (openGroups.empty())
            qFatal("UndoManager: endUndoGrouping without a matching beginUndoGrouping");
        Step closed = std::move(openGroups.back());
        openGroups.pop_back();
        if (!openGroups.empty()) {
            auto& parent = openGroups.back();
            std::ranges::move(closed, std::back_inserter(parent));
            return;
        }
        eventGroupOpen = false;
        if (!closed.empty())
            (replaying == Replay::undoing ? redoSteps : undoSteps).push_back(std::move(closed));
    }

    // Closes the turn's group once the turn is over; a group the caller left
    // open inside it keeps it open one more turn.
    static void closeEventGroupLater(const std::weak_ptr<State>& weakState)
    {
        MainThread::async([weakState] {
            const auto state = weakState.lock();
            if (!state || !state->eventGroupOpen)
                return;
            // Exactly one open group means that the turn's own group is all that is left.
            if (state->openGroups.size() == 1)
                state->closeGroup();
            else
                closeEventGroupLater(weakState);
        });
    }
};

UndoManager::UndoManager() : state(std::make_shared<State>()) {}

UndoManager::~UndoManager() = default;

void UndoManager::openEventGroupIfNeeded()
{
    // During a replay no turn group is needed, because replay() has already opened the group that
    // collects registrations.
    if (!state->groupsByEvent || !state->openGroups.empty() || state->replaying != Replay::none)
        return;
    state->openGroups.emplace_back();
    state->eventGroupOpen = true;
    State::closeEventGroupLater(state);
}

void UndoManager::registerUndo(const void* target, Action action)
{
    if (state->disabledCount > 0)
        return;
    openEventGroupIfNeeded();
    if (state->openGroups.empty())
        qFatal("UndoManager: registerUndo outside a group while not grouping by event");
    // During a redo the remaining redo steps must survive, so that several redos can follow one
    // another.
    if (state->replaying == Replay::none)
        state->redoSteps.clear();
    state->openGroups.back().push_back(Registration{target, std::move(action)});
}

void UndoManager::beginUndoGrouping()
{
    // With grouping by event, the first call of a turn opens two groups, and groupingLevel() goes
    // from 0 to 2.
    openEventGroupIfNeeded();
    state->openGroups.emplace_back();
}

void UndoManager::endUndoGrouping()
{
    state->closeGroup();
}

int UndoManager::groupingLevel() const
{
    return static_cast<int>(state->openGroups.size());
}

bool UndoManager::groupsByEvent() const
{
    return state->groupsByEvent;
}

void UndoManager::setGroupsByEvent(bool groupsByEvent)
{
    state->groupsByEvent = groupsByEvent;
}

bool UndoManager::canUndo() const
{
    // Actions of the current turn are not on the stack yet, but undo() closes their group first,
    // so they count as undoable.
    const bool pendingTurn = state->eventGroupOpen && state->openGroups.size() == 1 && !state->openGroups.front().empty();
    return !state->undoSteps.empty() || pendingTurn;
}

bool UndoManager::canRedo() const
{
    return !state->redoSteps.empty();
}

void UndoManager::undo()
{
    replay(state->undoSteps, Replay::undoing);
}

void UndoManager::redo()
{
    replay(state->redoSteps, Replay::redoing);
}

void UndoManager::replay(std::vector<Step>& from, Replay mode)
{
    // Has to precede the test of `from`: when undoing, closing the turn's group may push the very
    // step to be undone.
    if (state->eventGroupOpen && state->openGroups.size() == 1)
        state->closeGroup();
    // An action that itself calls undo or redo stops here too, since its replay holds a group
    // open.
    if (!state->openGroups.empty())
        qFatal("UndoManager: undo or redo inside an open group");
    if (from.empty())
        return;
    // Taken off the stack before any action runs, so the closures run from a local list.
    const Step step = std::move(from.back());
    from.pop_back();
    state->replaying = mode;
    state->openGroups.emplace_back();
    // A reverse loop rather than views::reverse, which clang cannot compile
    // with this standard library (the fuzz build uses clang).
    for (auto registration = step.rbegin(); registration != step.rend(); ++registration)
        registration->action();
    // Must run before the mode is reset, because closeGroup() reads it to choose the stack.
    state->closeGroup();
    state->replaying = Replay::none;
}

bool UndoManager::isUndoing() const
{
    return state->replaying == Replay::undoing;
}

bool UndoManager::isRedoing() const
{
    return state->replaying == Replay::redoing;
}

void UndoManager::disableUndoRegistration()
{
    ++state->disabledCount;
}

void UndoManager::enableUndoRegistration()
{
    if (state->disabledCount == 0)
        qFatal("UndoManager: enableUndoRegistration without a matching disableUndoRegistration");
    --state->disabledCount;
}

bool UndoManager::isUndoRegistrationEnabled() const
{
    return state->disabledCount == 0;
}

void UndoManager::removeAllActions()
{
    state->undoSteps.clear();
    state->redoSteps.clear();
    state->openGroups.clear();
    state->eventGroupOpen = false;
    state->disabledCount = 0;
}

void UndoManager::removeAllActions(const void* target)
{
    const auto ofTarget = [target](const Registration& registration) { return registration.target == target; };
    // Open groups stay even when emptied, since their closing calls are still to come.
    for (auto& group : state->openGroups)
        std::erase_if(group, ofTarget);
    for (auto* steps : {&state->undoSteps, &state->redoSteps}) {
        for (auto& step : *steps)
            std::erase_if(step, ofTarget);
        std::erase_if(*steps, [](const Step& step) { return step.empty(); });
    }
}

} // namespace platform
