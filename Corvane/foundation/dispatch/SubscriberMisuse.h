#pragma once

namespace corvane {

// Stops the program for a subscriber used against its rules; `origin` names
// the kind of subscriber in the log ("Corvane/NoteSubscriber").
[[noreturn]] void stopForSubscriberMisuse(const char* origin, const char* message);

} // namespace corvane
