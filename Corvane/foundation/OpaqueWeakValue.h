#pragma once

#include <memory>

namespace corvane {

// A box that holds an object of any type weakly, for lists of mixed senders:
// it reads as the object while the object lives and as nullptr afterwards.
class OpaqueWeakValue {
public:
    OpaqueWeakValue() = default;
    template <typename T>
    OpaqueWeakValue(const std::shared_ptr<T>& object)
        : reference(std::shared_ptr<const void>(object))
    {
    }

    std::shared_ptr<const void> value() const { return reference.lock(); }
    template <typename T>
    void setValue(const std::shared_ptr<T>& object)
    {
        reference = std::shared_ptr<const void>(object);
    }

private:
    std::weak_ptr<const void> reference;
};

} // namespace corvane
