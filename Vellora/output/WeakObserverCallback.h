#pragma once

#include <QtCore/QPointer>

#include <functional>
#include <utility>

namespace vellora {

// A callback that runs `block` with `observer` while it exists, holding it weakly.
template <typename Observer>
std::function<void()> weakObserverCallback(Observer* observer, std::function<void(Observer&)> block)
{
    return [target = QPointer<Observer>(observer), block = std::move(block)] {
        if (target)
            block(*target);
    };
}

} // namespace vellora
