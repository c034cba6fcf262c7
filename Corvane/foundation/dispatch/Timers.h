#pragma once

#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <functional>

namespace corvane {

// Timers on the calling thread's event loop; `block` runs on that thread while
// its loop runs, and receives the timer. Intervals are in seconds (negative or
// not-a-number: at once). A one-shot timer deletes itself once it has fired; a
// repeating one fires until it is invalidated with deleteLater(), also from
// inside its block. Either can be cancelled early with deleteLater().

// Fires once after `seconds`.
QPointer<QTimer> schedule(double seconds, std::function<void(QTimer&)> block);
// Fires every `seconds` until invalidated.
QPointer<QTimer> repeats(double seconds, std::function<void(QTimer&)> block);

} // namespace corvane
