/*
 * Writes a profile's name, description or edition and announces each kind of write under a
 * notification name of its own, so a listener can register for just one of them. The setters store
 * first and post second, so a handler that reads the sender finds the new value.
 */
#include "Vellora/profiles/Profile.h"

#include "Platform/foundation/NotificationCenter.h"

namespace vellora {

const std::string& Profile::didChangeNameNotification()
{
    static const std::string name = "ProfileDidChangeNameNotification";
    return name;
}

const std::string& Profile::didChangeDescriptionNotification()
{
    static const std::string name = "ProfileDidChangeDescriptionNotification";
    return name;
}

const std::string& Profile::didChangeEditionNotification()
{
    static const std::string name = "ProfileDidChangeEditionNotification";
    return name;
}

void Profile::setName(const QString& name)
{
    values.name = name;
    postChange(didChangeNameNotification());
}

void Profile::setDescription(const QString& description)
{
    values.description = description;
    postChange(didChangeDescriptionNotification());
}

void Profile::setEdition(const TimelapseEdition& edition)
{
    values.edition = edition;
    postChange(didChangeEditionNotification());
}

void Profile::postChange(const std::string& name)
{
    platform::NotificationCenter::defaultCenter().post(name, this);
}

// The result holds copies of the values, so later edits to the shared profiles do not reach it. No
// pointer may be null.
std::vector<ProfileRecord> records(const std::vector<std::shared_ptr<Profile>>& profiles)
{
    std::vector<ProfileRecord> values;
    values.reserve(profiles.size());
    for (const auto& profile : profiles)
        values.push_back(profile->record());
    return values;
}

} // namespace vellora
