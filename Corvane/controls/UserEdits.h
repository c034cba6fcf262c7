#pragma once

// A change the user makes to a control reaches the model by every route the
// user has: a click or a key, and the accessibility bus, whose Toggle action
// and EditableText and Value interfaces change a control without a click and
// without ending an edit (neither `clicked` nor `editingFinished` comes). The
// program shows the model's values through the show functions; those changes,
// and the ones a reaction makes to its own control, are never the user's.
// Main thread only.

#include <QtCore/QString>

#include <functional>

class QAbstractButton;
class QLineEdit;
class QObject;
class QSpinBox;

namespace corvane {

// Runs `changed` after each change of the button's checked state by the user.
void onUserToggle(QAbstractButton& button, const QObject& context, std::function<void()> changed);
void showChecked(QAbstractButton& button, bool checked);

// Runs `changed` after each change of the field's text by the user, each
// typed key included.
void onUserTextChange(QLineEdit& field, const QObject& context, std::function<void()> changed);
// Runs `commit` once for each edit by the user, when it ends, so that an edit
// is one step: text typed in the focused control when Return is pressed or the
// control is left, any other change (a step key, the accessibility bus, a
// change to a control without the focus) at once.
void onEditCommitted(QLineEdit& field, const QObject& context, std::function<void()> commit);
void onEditCommitted(QSpinBox& box, const QObject& context, std::function<void()> commit);
// Shows the model's value, except over what the user is typing there and has
// not committed yet.
void showText(QLineEdit& field, const QString& text);
// Makes the field one the user only reads and copies from, by every route: a
// read-only field ignores keys, but takes any text the accessibility bus
// sets, so the field puts back the text it showed. Its text changes through
// showText from then on.
void makeReadOnly(QLineEdit& field);
void showValue(QSpinBox& box, int value);

} // namespace corvane
