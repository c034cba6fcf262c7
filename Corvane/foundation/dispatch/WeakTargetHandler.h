#pragma once

#include "Platform/foundation/Notification.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <concepts>
#include <functional>
#include <memory>

namespace corvane {

using NotificationHandler = std::function<void(const platform::Notification&)>;

// A notification handler that holds the target weakly and calls `handler` with
// the target and the notification only while the target lives.
template <typename Target, typename Handler>
    requires std::invocable<Handler&, Target&, const platform::Notification&>
NotificationHandler weakTargetHandler(const std::shared_ptr<Target>& target, Handler handler)
{
    return [box = std::weak_ptr<Target>(target), handler = std::move(handler)](const platform::Notification& notification) mutable {
        if (const auto strong = box.lock())
            handler(*strong, notification);
    };
}

// The same for an object owned by a Qt parent (a view or a window).
template <typename Target, typename Handler>
    requires std::derived_from<Target, QObject> && std::invocable<Handler&, Target&, const platform::Notification&>
NotificationHandler weakTargetHandler(Target* target, Handler handler)
{
    return [box = QPointer<Target>(target), handler = std::move(handler)](const platform::Notification& notification) mutable {
        if (Target* strong = box.data())
            handler(*strong, notification);
    };
}

} // namespace corvane
