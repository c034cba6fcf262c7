#pragma once

#include "Platform/desktop/KeychainError.h"
#include "Platform/desktop/KeychainQuery.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace platform {

// Generic-password items in the user's keyring through the Secret Service
// (libsecret), in its default collection. Values never leave the Secret
// Service any other way: there is no fallback store, and nothing is logged.
// Every call may block on D-Bus; every one throws KeychainError when the
// service cannot answer.
class Keychain {
public:
    // The data of the first matching item; none when nothing matches.
    static std::optional<QByteArray> data(const KeychainQuery& query);
    // A reference that names the first matching item for as long as it exists.
    static std::optional<QByteArray> persistentReference(const KeychainQuery& query);
    // Stores an item labelled `label` with every set field of `query` as its
    // attributes, in one call that replaces an item with the very same
    // attributes; false, storing nothing, when an item of the same service,
    // account and access group has other attributes (another level). A
    // service that answers with no item throws.
    static bool add(const KeychainQuery& query, const QString& label, const QByteArray& data);
    // Replaces the data of the matching items; false when there is none.
    static bool update(const KeychainQuery& query, const QByteArray& data);
    // Deletes the matching items; false when there was none.
    static bool remove(const KeychainQuery& query);
    // The accounts of the matching items, sorted.
    static QStringList accounts(const KeychainQuery& query);
};

} // namespace platform
