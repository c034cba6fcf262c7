#pragma once

#include <functional>

namespace corvane {

// Where a subscriber hands its deliveries: a function that runs (or queues) the
// work it is given, such as platform::MainThread::async.
using DeliveryQueue = std::function<void(std::function<void()>)>;

} // namespace corvane
