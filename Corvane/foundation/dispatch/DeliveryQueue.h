#pragma once

#include <functional>
#include <optional>
#include <utility>

namespace corvane {

// Where a subscriber hands its deliveries: a function that runs (or queues) the
// work it is given, such as platform::MainThread::async.
using DeliveryQueue = std::function<void(std::function<void()>)>;

// `deliver` as a subscriber registers it: without a queue it runs as it is
// called; with one, each call is handed to the queue with its own copy of the
// argument.
template <typename Argument>
std::function<void(const Argument&)> deliveredThrough(const std::optional<DeliveryQueue>& queue, std::function<void(const Argument&)> deliver)
{
    if (!queue)
        return deliver;
    return [queue = *queue, deliver = std::move(deliver)](const Argument& argument) { queue([deliver, argument] { deliver(argument); }); };
}

} // namespace corvane
