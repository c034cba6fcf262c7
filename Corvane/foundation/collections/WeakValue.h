#pragma once

#include <concepts>
#include <memory>

namespace corvane {

// A box that holds an object weakly: it reads as the object while the object
// lives and as nullptr afterwards. It takes any object its pointer type can
// point to, so WeakValue<const void> holds objects of mixed types.
template <typename T>
class WeakValue {
public:
    WeakValue() = default;
    template <typename U>
        requires std::convertible_to<U*, T*>
    WeakValue(const std::shared_ptr<U>& object)
        : reference(object)
    {
    }

    std::shared_ptr<T> value() const { return reference.lock(); }
    template <typename U>
        requires std::convertible_to<U*, T*>
    void setValue(const std::shared_ptr<U>& object)
    {
        reference = object;
    }

private:
    std::weak_ptr<T> reference;
};

// An object of any type held weakly, for lists of mixed senders.
using OpaqueWeakValue = WeakValue<const void>;

} // namespace corvane
