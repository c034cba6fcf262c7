#pragma once

#include "Corvane/foundation/defaults/EvaluedUserDefaultsKey.h"
#include "Corvane/foundation/defaults/GenericUserDefaultsKey.h"
#include "Corvane/foundation/defaults/OptionalUserDefaultsKey.h"
#include "Platform/foundation/Notification.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/UserDefaults.h"

#include <QtCore/QDateTime>

#include <concepts>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace corvane {

// Reads and writes a user-defaults store through typed keys. Every typed write
// posts "UserDefaultsDidSetKeyNotification" on the default notification
// centre, synchronously on the writing thread, with the store as sender and
// the key's name under "EditedKeyName" - also when the value did not change or
// was removed. Reads never write, also when they give the key's default.
class TypedUserDefaults {
public:
    explicit TypedUserDefaults(platform::UserDefaults& store) : defaults(&store) {}
    static TypedUserDefaults standard() { return TypedUserDefaults(platform::UserDefaults::standard()); }

    platform::UserDefaults& store() const { return *defaults; }

    // The decoded value, else the key's default.
    template <typename C>
    typename C::CodableType operator[](const EvaluedUserDefaultsKey<C>& key) const
    {
        if (auto value = key.coder().decode(*defaults, key.name()))
            return std::move(*value);
        return key.value();
    }

    template <typename C>
    std::optional<typename C::CodableType> operator[](const OptionalUserDefaultsKey<C>& key) const
    {
        if (auto value = key.coder().decode(*defaults, key.name()))
            return value;
        return key.value();
    }

    // The writer of both subscripts: encodes `value` (present) under the key.
    template <GenericUserDefaultsKey K>
    void set(const K& key, const typename K::Coder::CodableType& value) const
    {
        setOpt(key, std::optional<typename K::Coder::CodableType>(value));
    }

    // Hands the value to the codec as it is; most codecs remove the entry for none.
    template <GenericUserDefaultsKey K>
    void setOpt(const K& key, const std::optional<typename K::Coder::CodableType>& value) const
    {
        key.coder().encode(value, *defaults, key.name());
        postDidSet(key.name());
    }

    // `set` with the value `valueExpression()`, only when nothing at all is
    // stored under the key; otherwise the expression is not evaluated and
    // nothing is posted.
    template <GenericUserDefaultsKey K, std::invocable ValueExpression>
    void setIfNil(const K& key, ValueExpression&& valueExpression) const
    {
        if (!hasValue(key))
            set(key, std::forward<ValueExpression>(valueExpression)());
    }

    template <GenericUserDefaultsKey K, std::invocable ValueExpression>
    void setOptIfNil(const K& key, ValueExpression&& valueExpression) const
    {
        if (!hasValue(key))
            setOpt(key, std::forward<ValueExpression>(valueExpression)());
    }

    // Stores the key's default where nothing is stored yet.
    template <typename C>
    void setDefaultValue(const EvaluedUserDefaultsKey<C>& key) const
    {
        setIfNil(key, [&key] { return key.value(); });
    }

    // Changes the value in place: reads it (or the default), lets `change`
    // edit it, and writes it back once.
    template <typename C, std::invocable<typename C::CodableType&> Change>
    void modify(const EvaluedUserDefaultsKey<C>& key, Change&& change) const
    {
        auto value = (*this)[key];
        std::forward<Change>(change)(value);
        set(key, value);
    }

    template <typename C, std::invocable<std::optional<typename C::CodableType>&> Change>
    void modify(const OptionalUserDefaultsKey<C>& key, Change&& change) const
    {
        auto value = (*this)[key];
        std::forward<Change>(change)(value);
        setOpt(key, value);
    }

    // True when an object of any kind is stored under the key's name.
    template <GenericUserDefaultsKey K>
    bool hasValue(const K& key) const
    {
        return defaults->objectForKey(key.name()).has_value();
    }

    // Removes every entry of the application's own domain (the main bundle's
    // identifier); posts nothing.
    void clearAllData() const;

    // The stored object when it is a date.
    std::optional<QDateTime> date(const std::string& name) const;
    // Stores the date; posts nothing.
    void set(const QDateTime& date, const std::string& name) const;

    static const std::string& didSetKeyNotification();
    static const std::string& editedKeyName();
    // The string under "EditedKeyName" of a notification, when there is one.
    static std::optional<std::string> editedKeyName(const platform::Notification& notification);

    // True when the notification names one of the keys.
    template <GenericUserDefaultsKey... Keys>
    static bool note(const platform::Notification& notification, const Keys&... keys)
    {
        const auto edited = editedKeyName(notification);
        return edited && ((keys.name() == *edited) || ...);
    }

private:
    void postDidSet(const std::string& keyName) const;

    platform::UserDefaults* defaults;
};

} // namespace corvane
