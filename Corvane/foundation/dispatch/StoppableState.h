#pragma once

namespace corvane {

// Whether an operation may go on; several answers are folded with ||,
// starting from pursue.
enum class StoppableState { pursue, stop };

// Both sides are evaluated (no short circuit): each check runs.
constexpr StoppableState operator||(StoppableState first, StoppableState second)
{
    return first == StoppableState::stop || second == StoppableState::stop ? StoppableState::stop : StoppableState::pursue;
}

} // namespace corvane
