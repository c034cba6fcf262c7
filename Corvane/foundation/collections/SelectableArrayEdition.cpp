/*
 * Builds, carries and prints the record of one list change. The static functions wrap their
 * arguments in the matching case of one variant, which the private constructor stores. userInfo
 * puts the record under the key that edition looks it up by, so both must go through editionKey,
 * and description turns whichever case is held into text.
 */
#include "Corvane/foundation/collections/SelectableArrayEdition.h"

#include "Corvane/foundation/collections/Overloaded.h"

#include <QtCore/QtGlobal>

#include <utility>

namespace corvane {

namespace {

std::string describe(const platform::IndexSet& indexes)
{
    std::string text = "{";
    // The flag puts a separator before each index but the first, so an empty set gives {} with
    // nothing inside.
    bool first = true;
    for (const int index : indexes) {
        if (!first)
            text += ", ";
        text += std::to_string(index);
        first = false;
    }
    return text + "}";
}

} // namespace

SelectableArrayEdition::SelectableArrayEdition(Value value)
    : storage(std::move(value))
{
}

SelectableArrayEdition SelectableArrayEdition::insert(int count, int at)
{
    // Only the sign of the count is checked: a count of 0 passes, and the position is stored as
    // given.
    if (count < 0)
        qFatal("Corvane/SelectableArrayEdition: negative insert count %d", count);
    return SelectableArrayEdition(Insert{count, at});
}

SelectableArrayEdition SelectableArrayEdition::replace(int at)
{
    return SelectableArrayEdition(Replace{at});
}

SelectableArrayEdition SelectableArrayEdition::remove(platform::IndexSet at)
{
    return SelectableArrayEdition(Remove{std::move(at)});
}

SelectableArrayEdition SelectableArrayEdition::move(platform::IndexSet from, int to)
{
    return SelectableArrayEdition(Move{std::move(from), to});
}

SelectableArrayEdition SelectableArrayEdition::select(platform::IndexSet selection)
{
    return SelectableArrayEdition(Select{std::move(selection)});
}

SelectableArrayEdition SelectableArrayEdition::reload(platform::IndexSet selection)
{
    return SelectableArrayEdition(Reload{std::move(selection)});
}

const std::string& SelectableArrayEdition::editionKey()
{
    // Built once, on the first call, so the returned reference stays valid after the call.
    static const std::string key = "Edition";
    return key;
}

platform::UserInfo SelectableArrayEdition::userInfo() const
{
    return {{editionKey(), *this}};
}

std::optional<SelectableArrayEdition> SelectableArrayEdition::edition(const platform::Notification& note)
{
    // The result is a copy of the stored record, so it may outlive the notification.
    if (const auto* record = note.info<SelectableArrayEdition>(editionKey()))
        return *record;
    return std::nullopt;
}

std::string SelectableArrayEdition::description() const
{
    // There is no catch-all lambda, so a case added to Value without a lambda of its own fails to
    // compile.
    return std::visit(Overloaded{
                          [](const Insert& c) { return "insert(count: " + std::to_string(c.count) + ", at: " + std::to_string(c.at) + ")"; },
                          [](const Replace& c) { return "replace(at: " + std::to_string(c.at) + ")"; },
                          [](const Remove& c) { return "remove(at: " + describe(c.at) + ")"; },
                          [](const Move& c) { return "move(from: " + describe(c.from) + ", to: " + std::to_string(c.to) + ")"; },
                          [](const Select& c) { return "select(selection: " + describe(c.selection) + ")"; },
                          [](const Reload& c) { return "reload(selection: " + describe(c.selection) + ")"; },
                      },
        storage);
}

} // namespace corvane
