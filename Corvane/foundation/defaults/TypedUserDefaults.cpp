/*
 * Holds the parts of the typed access that need no codec: clearing, plain dates and the
 * notification that setOpt posts. Posting and reading back share the same two names, so they
 * cannot drift apart.
 */
#include "Corvane/foundation/defaults/TypedUserDefaults.h"

#include "Platform/foundation/Bundle.h"

namespace corvane {

void TypedUserDefaults::clearAllData() const
{
    // Without a bundle identifier there is no domain to name, and nothing is removed.
    if (const auto identifier = platform::Bundle::main().bundleIdentifier())
        defaults->removePersistentDomain(identifier->toStdString());
}

std::optional<QDateTime> TypedUserDefaults::date(const std::string& name) const
{
    const auto object = defaults->objectForKey(name);
    if (!object || !object->date())
        return std::nullopt;
    return *object->date();
}

void TypedUserDefaults::set(const QDateTime& date, const std::string& name) const
{
    defaults->setObject(name, date);
}

const std::string& TypedUserDefaults::didSetKeyNotification()
{
    static const std::string name = "UserDefaultsDidSetKeyNotification";
    return name;
}

const std::string& TypedUserDefaults::editedKeyName()
{
    static const std::string key = "EditedKeyName";
    return key;
}

std::optional<std::string> TypedUserDefaults::editedKeyName(const platform::Notification& notification)
{
    if (const auto* name = notification.info<std::string>(editedKeyName()))
        return *name;
    return std::nullopt;
}

void TypedUserDefaults::postDidSet(const std::string& keyName) const
{
    // Called after the codec has run, so an observer reads the new state; the sender is the store,
    // whichever wrapper wrote.
    platform::NotificationCenter::defaultCenter().post(didSetKeyNotification(), defaults, {{editedKeyName(), keyName}});
}

} // namespace corvane
