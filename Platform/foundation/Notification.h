#pragma once

#include <any>
#include <map>
#include <string>

namespace platform {

using UserInfo = std::map<std::string, std::any>;

// One posted notification: a name, the object that posted it (compared by
// identity only, never dereferenced by the centre) and its user information.
struct Notification {
    std::string name;
    const void* sender = nullptr;
    UserInfo userInfo;

    // The user-information entry under `key` as a T, or nullptr when absent or of another type.
    template <typename T>
    const T* info(const std::string& key) const
    {
        const auto found = userInfo.find(key);
        return found == userInfo.end() ? nullptr : std::any_cast<T>(&found->second);
    }
};

} // namespace platform
