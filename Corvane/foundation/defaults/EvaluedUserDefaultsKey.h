#pragma once

#include "Corvane/foundation/defaults/UserDefaultsCoder.h"
#include "Corvane/foundation/defaults/UserDefaultsKeys.h"

#include <string>
#include <utility>

namespace corvane {

// A typed user-defaults key with a default value, given whenever nothing
// usable is stored. Keys are shared and immutable: declare them once (as
// constants) and pass them by reference. The default is evaluated once, when
// the key is made.
template <typename C>
class EvaluedUserDefaultsKey : public UserDefaultsKeys {
public:
    static_assert(UserDefaultsCoder<C>);
    using Coder = C;
    using Value = typename C::CodableType;

    EvaluedUserDefaultsKey(std::string name, C coder, Value defaultValue)
        : entryName(std::move(name)), defaultValue_(std::move(defaultValue)), coder_(std::move(coder))
    {
    }
    EvaluedUserDefaultsKey(std::string name, Value defaultValue) : EvaluedUserDefaultsKey(std::move(name), C(), std::move(defaultValue)) {}

    EvaluedUserDefaultsKey(const EvaluedUserDefaultsKey&) = delete;
    EvaluedUserDefaultsKey& operator=(const EvaluedUserDefaultsKey&) = delete;

    const std::string& name() const { return entryName; }
    const Value& value() const { return defaultValue_; }
    const C& coder() const { return coder_; }

private:
    const std::string entryName;
    const Value defaultValue_;
    const C coder_;
};

} // namespace corvane
