#pragma once

#include "Corvane/controls/StateValue.h"

#include <QtWidgets/QAbstractButton>

namespace corvane {

// A button's state: a tri-state check box shows mixed as partially checked;
// any other button counts as on while checked.
StateValue state(const QAbstractButton& button);
void setState(QAbstractButton& button, StateValue state);

// Set the state, then enable or disable the button.
void enableWithValue(QAbstractButton& button, StateValue state);
void enableWithBool(QAbstractButton& button, bool on);
void disableWithValue(QAbstractButton& button, StateValue state);
void disableWithBool(QAbstractButton& button, bool on);
// Disables the button but shows its icon undimmed.
void disableInteraction(QAbstractButton& button);
// On when `object` is this very button (not one that looks the same).
void setOnIf(QAbstractButton& button, const QObject* object);
void setOnIf(QAbstractButton& button, bool on);

} // namespace corvane
