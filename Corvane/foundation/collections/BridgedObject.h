#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace corvane {

// An object passed through an untyped pointer (a C callback's context). The
// pointer owns one reference to the object until releaseBridged(), and gives
// the object back only as the type it was retained as, never as another.
struct BridgedObject {
    std::shared_ptr<void> object;
    std::type_index type;
};

template <typename T>
void* bridgeRetained(std::shared_ptr<T> object)
{
    static_assert(!std::is_const_v<T>, "retain a non-const object");
    return new BridgedObject{std::move(object), std::type_index(typeid(T))};
}

// The object behind a pointer from bridgeRetained, without giving up its
// reference; nullptr when it was retained as another type.
template <typename T>
std::shared_ptr<T> bridge(const void* pointer)
{
    const auto* bridged = static_cast<const BridgedObject*>(pointer);
    if (bridged == nullptr || bridged->type != std::type_index(typeid(T)))
        return nullptr;
    return std::static_pointer_cast<T>(bridged->object);
}

// Gives up the reference bridgeRetained took; the pointer is invalid afterwards.
inline void releaseBridged(void* pointer)
{
    delete static_cast<BridgedObject*>(pointer);
}

} // namespace corvane
