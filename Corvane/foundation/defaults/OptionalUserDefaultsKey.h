/*
 * Ties an entry name, a codec and an optional default together; TypedUserDefaults decodes the
 * entry with the codec and falls back to value(), so a read may still give none.
 */
#pragma once

#include "Corvane/foundation/defaults/UserDefaultsCoder.h"
#include "Corvane/foundation/defaults/UserDefaultsKeys.h"

#include <optional>
#include <string>
#include <utility>

namespace corvane {

// A typed user-defaults key whose default may itself be absent. Shared and
// immutable like EvaluedUserDefaultsKey; the default is evaluated once, when
// the key is made.
template <typename C>
class OptionalUserDefaultsKey : public UserDefaultsKeys {
public:
    static_assert(UserDefaultsCoder<C>);
    using Coder = C;
    using Value = typename C::CodableType;

    OptionalUserDefaultsKey(std::string name, C coder, std::optional<Value> defaultValue)
        : entryName(std::move(name)), coder_(std::move(coder)), defaultValue_(std::move(defaultValue))
    {
    }
    // Builds the codec itself, so it needs one that is default-constructible; others go through
    // the constructor above.
    OptionalUserDefaultsKey(std::string name, std::optional<Value> defaultValue)
        : OptionalUserDefaultsKey(std::move(name), C(), std::move(defaultValue))
    {
    }
    explicit OptionalUserDefaultsKey(std::string name) : OptionalUserDefaultsKey(std::move(name), C(), std::nullopt) {}

    // Not copyable, so a key is passed by reference and must outlive the references its accessors
    // return.
    OptionalUserDefaultsKey(const OptionalUserDefaultsKey&) = delete;
    OptionalUserDefaultsKey& operator=(const OptionalUserDefaultsKey&) = delete;

    const std::string& name() const { return entryName; }
    const C& coder() const { return coder_; }
    const std::optional<Value>& value() const { return defaultValue_; }

private:
    const std::string entryName;
    const C coder_;
    const std::optional<Value> defaultValue_;
};

} // namespace corvane
