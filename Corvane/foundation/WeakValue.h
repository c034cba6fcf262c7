#pragma once

#include <memory>

namespace corvane {

// A box that holds an object weakly: it reads as the object while the object
// lives and as nullptr afterwards.
template <typename T>
class WeakValue {
public:
    WeakValue() = default;
    WeakValue(const std::shared_ptr<T>& object)
        : reference(object)
    {
    }

    std::shared_ptr<T> value() const { return reference.lock(); }
    void setValue(const std::shared_ptr<T>& object) { reference = object; }

private:
    std::weak_ptr<T> reference;
};

} // namespace corvane
