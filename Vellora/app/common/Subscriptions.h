#pragma once

#include "Vellora/app/common/CoalescedReload.h"

#include "Platform/foundation/NotificationCenter.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vellora {

// One notification a view follows: a name, from one sender (nullptr: any sender).
struct Subscription {
    std::string name;
    const void* sender = nullptr;
};

// Owns the subscriptions of a section or view. Every delivery schedules one
// coalesced reload (CoalescedReload); the subscriptions end when replaced,
// when unsubscribe() is called and in the destructor, so a view that appears
// and disappears any number of times never holds more than one registration
// per row of its table. Main thread only.
class Subscriptions {
public:
    explicit Subscriptions(std::function<void()> reload,
        platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter());
    ~Subscriptions();
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;

    // Ends the current subscriptions and follows `table` instead.
    void subscribe(const std::vector<Subscription>& table);
    void unsubscribe();
    // Live registrations.
    std::size_t count() const { return tokens.size(); }
    // How often subscribe() was called with a table (tests follow appear/disappear cycles with it).
    std::size_t subscribeCount() const { return subscribed; }

    void scheduleReload() { reload.schedule(); }
    CoalescedReload& coalescedReload() { return reload; }

private:
    platform::NotificationCenter& center;
    CoalescedReload reload;
    std::vector<platform::NotificationCenter::ObserverToken> tokens;
    std::size_t subscribed = 0;
};

} // namespace vellora
