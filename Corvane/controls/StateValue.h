#pragma once

namespace corvane {

// The state of a check button: off, on, or mixed (a tri-state box showing a
// partial selection), with their stored numbers.
enum class StateValue : int { mixed = -1, off = 0, on = 1 };

// Off becomes on; on and mixed alike become off.
constexpr StateValue toggled(StateValue state)
{
    return state == StateValue::off ? StateValue::on : StateValue::off;
}

// Changes `state` in place and gives the new value.
constexpr StateValue toggle(StateValue& state)
{
    state = toggled(state);
    return state;
}

} // namespace corvane
