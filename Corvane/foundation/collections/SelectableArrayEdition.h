#pragma once

// The record of one change of a list with a selection: six cases,
// each with its payload. Positions are zero-based element positions. The
// record is a plain value (no equality, no encoding); it travels in a
// notification's user information under "Edition".

#include "Platform/foundation/IndexSet.h"
#include "Platform/foundation/Notification.h"

#include <optional>
#include <string>
#include <variant>

namespace corvane {

class SelectableArrayEdition {
public:
    // `count` new elements occupy positions at ... at + count - 1.
    struct Insert {
        int count = 0;
        int at = 0;
    };
    // The element at `at` is a new value; nothing else changed, its selection flag included.
    struct Replace {
        int at = 0;
    };
    // The elements that stood at these positions before the change are gone.
    struct Remove {
        platform::IndexSet at;
    };
    // The elements that stood at `from` now stand together, in their former
    // order, starting at `to` minus the number of `from` positions below `to`.
    struct Move {
        platform::IndexSet from;
        int to = 0;
    };
    // Only the selection changed; the payload is the selection after the change.
    struct Select {
        platform::IndexSet selection;
    };
    // Anything may have changed; the payload is the selection after the change.
    struct Reload {
        platform::IndexSet selection;
    };
    using Value = std::variant<Insert, Replace, Remove, Move, Select, Reload>;

    // A negative insert count stops the program.
    static SelectableArrayEdition insert(int count, int at);
    static SelectableArrayEdition replace(int at);
    static SelectableArrayEdition remove(platform::IndexSet at);
    static SelectableArrayEdition move(platform::IndexSet from, int to);
    static SelectableArrayEdition select(platform::IndexSet selection);
    static SelectableArrayEdition reload(platform::IndexSet selection);

    const Value& value() const { return storage; }
    // The payload when the record is of case C, else nullptr.
    template <typename C>
    const C* as() const { return std::get_if<C>(&storage); }

    // The user-information key "Edition".
    static const std::string& editionKey();
    // A dictionary with the single entry "Edition" -> this record.
    platform::UserInfo userInfo() const;
    // The record under "Edition" in the notification's user information, or
    // nothing when there is no such entry or it holds a value of another type.
    static std::optional<SelectableArrayEdition> edition(const platform::Notification& note);

    // A readable form for diagnostics and tests: "insert(count: 2, at: 1)",
    // "remove(at: {1, 3})", "move(from: {1, 3}, to: 5)", "select(selection: {})" ...
    std::string description() const;

private:
    explicit SelectableArrayEdition(Value value);
    Value storage;
};

} // namespace corvane
