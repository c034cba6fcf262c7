#pragma once

#include "Corvane/foundation/coding/ArchiveCoderHelpers.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace corvane {

// Small values of a few types in the user's keyring, as generic-password items
// of one service, read back by key: numbers as keyed archives, texts as UTF-8,
// archivable objects as keyed archives, bytes as they are. Values live only in
// the Secret Service: when it cannot be reached every call fails (none or
// false, with the reason on standard error) and nothing is stored elsewhere.
// Values are never logged. Calls may block on D-Bus and may come from any thread.
class UserKeychain {
public:
    struct Key {
        explicit Key(QString text) : rawValue(std::move(text)) {}
        QString rawValue;
        bool operator==(const Key&) const = default;
    };

    // How available an item is; every level but the two "always" ones has
    // an attribute text stored with the item.
    enum class Access {
        afterFirstUnlock,
        afterFirstUnlockThisDeviceOnly,
        always,
        whenPasscodeSetThisDeviceOnly,
        alwaysThisDeviceOnly,
        whenUnlocked,
        whenUnlockedThisDeviceOnly,
    };
    static std::optional<QString> attributeValue(Access level);
    static std::optional<Access> accessFromAttributeValue(const QString& value);
    // The five levels that have an attribute text, in case order.
    static const std::vector<Access>& allAccessLevels();

    // Service: the main bundle's identifier, or "DravelinKeychain" without one.
    static UserKeychain& standard();

    explicit UserKeychain(QString serviceName, std::optional<QString> accessGroup = std::nullopt);

    const QString& serviceName() const { return service; }
    const std::optional<QString>& accessGroup() const { return group; }
    // Items stored from now on are marked synchronizable.
    bool enableSynchronization() const { return synchronize; }
    void setEnableSynchronization(bool enabled) { synchronize = enabled; }

    // A level of none reads the item whatever its level.
    bool hasValue(const Key& key, std::optional<Access> level = std::nullopt) const;
    std::optional<QByteArray> data(const Key& key, std::optional<Access> level = std::nullopt) const;
    std::optional<QByteArray> dataRef(const Key& key, std::optional<Access> level = std::nullopt) const;
    std::optional<std::int64_t> integer(const Key& key, std::optional<Access> level = std::nullopt) const;
    std::optional<float> floatValue(const Key& key, std::optional<Access> level = std::nullopt) const;
    std::optional<double> doubleValue(const Key& key, std::optional<Access> level = std::nullopt) const;
    std::optional<bool> boolValue(const Key& key, std::optional<Access> level = std::nullopt) const;
    // None for data that is not valid UTF-8.
    std::optional<QString> string(const Key& key, std::optional<Access> level = std::nullopt) const;
    // None unless the data is a keyed archive of a T.
    template <platform::SecurelyCodable T>
    std::optional<T> object(const Key& key, std::optional<Access> level = std::nullopt) const
    {
        const auto bytes = data(key, level);
        if (!bytes)
            return std::nullopt;
        try {
            return ArchiveCoderHelpers::keyedUnarchive<T>(*bytes);
        } catch (const platform::ArchiveError&) {
            return std::nullopt;
        }
    }

    // A level of none stores the item as whenUnlocked. An item already stored
    // for the key gets the new value. True when the value is stored.
    bool set(std::int64_t value, const Key& key, std::optional<Access> level = std::nullopt);
    bool set(float value, const Key& key, std::optional<Access> level = std::nullopt);
    bool set(double value, const Key& key, std::optional<Access> level = std::nullopt);
    bool set(bool value, const Key& key, std::optional<Access> level = std::nullopt);
    bool set(const QString& value, const Key& key, std::optional<Access> level = std::nullopt);
    template <platform::SecurelyCodable T>
    bool setObject(const T& value, const Key& key, std::optional<Access> level = std::nullopt)
    {
        return set(ArchiveCoderHelpers::keyedArchive(value), key, level);
    }
    bool set(const QByteArray& value, const Key& key, std::optional<Access> level = std::nullopt);

    // True when an item was deleted.
    bool remove(const Key& key, std::optional<Access> level = std::nullopt);
    // Deletes every item of the service, whatever its key or level.
    bool removeAllKeys();

private:
    std::optional<platform::PropertyListValue> number(const Key& key, std::optional<Access> level) const;
    bool setNumber(const platform::PropertyListValue& value, const Key& key, std::optional<Access> level);

    QString service;
    std::optional<QString> group;
    bool synchronize = false;
};

} // namespace corvane

template <>
struct std::hash<corvane::UserKeychain::Key> {
    std::size_t operator()(const corvane::UserKeychain::Key& key) const noexcept { return qHash(key.rawValue); }
};
