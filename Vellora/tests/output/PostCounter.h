/*
 * Registers an observer for one notification name and sender when built, adds one to a public
 * count at each delivery, and unregisters when destroyed.
 */
#pragma once

#include "Platform/foundation/NotificationCenter.h"

#include <string>

namespace vellora_testing {

// Counts the notifications of one name from one sender.
class PostCounter {
public:
    PostCounter(const std::string& name, const void* sender)
        : token(platform::NotificationCenter::defaultCenter().addObserver(name, sender, [this](const platform::Notification&) { ++count; }))
    {
    }
    ~PostCounter() { platform::NotificationCenter::defaultCenter().removeObserver(token); }
    // The observer holds this, and a copy would remove the same token a second time.
    PostCounter(const PostCounter&) = delete;
    PostCounter& operator=(const PostCounter&) = delete;

    int count = 0;

private:
    platform::NotificationCenter::ObserverToken token;
};

} // namespace vellora_testing
