/*
 * Stores, finds, changes and deletes passwords in the desktop's keyring through libsecret. Each
 * public operation gets the service, turns its query into string attributes and lets search() find
 * the matching items, which it then reads or changes; add() also uses the default collection. The
 * libsecret calls used are the synchronous ones, so the calling thread waits, also while the user
 * is asked to unlock a keyring. Failures become a KeychainError, whereas an item that is not found
 * is reported by an empty optional, an empty list or false.
 */
#include "Platform/desktop/Keychain.h"

#include <libsecret/secret.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace {

// These names are stored with every item, so renaming one would leave existing items unmatched.
constexpr const char* serviceAttribute = "service";
constexpr const char* accountAttribute = "account";
constexpr const char* genericAttribute = "generic";
constexpr const char* accessibleAttribute = "accessible";
constexpr const char* accessGroupAttribute = "accessGroup";
constexpr const char* synchronizableAttribute = "synchronizable";

const SecretSchema* schema()
{
    // Static, because libsecret gets a pointer to it. With SECRET_SCHEMA_NONE a search matches the
    // schema's name too, so items stored under another name are not found. The null entry ends the
    // attribute list.
    static const SecretSchema value = {
        "com.orvalent.vellora.GenericPassword",
        SECRET_SCHEMA_NONE,
        {
            {serviceAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {accountAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {genericAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {accessibleAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {accessGroupAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {synchronizableAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &value;
}

// std::unique_ptr does not call its deleter for null, so a handle may hold the null result of a
// failed call.
struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectHandle = std::unique_ptr<T, ObjectUnref>;

struct HashTableUnref {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};

// Throws the error a libsecret call left, if any.
void throwIfFailed(GError* error, const char* what)
{
    if (error == nullptr)
        return;
    // The text has to be copied before the error is freed. This function takes over the error, so
    // callers must not free it again.
    std::string message = std::string("Secret Service: cannot ") + what + ": " + error->message;
    g_error_free(error);
    throw KeychainError(message);
}

// Builds the attributes for a search or for a new item. A field that is not set is left out and so
// matches any value. The exception is synchronizable for a new item: it is stored as "false", so
// that a later search for "false" finds the item, while a search that does not set it finds both
// kinds.
std::unique_ptr<GHashTable, HashTableUnref> attributesOf(const KeychainQuery& query, bool forMatching)
{
    // The table owns its keys and values and frees both, hence the g_strdup copies below.
    std::unique_ptr<GHashTable, HashTableUnref> table(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
    const auto put = [&](const char* name, const QString& value) {
        g_hash_table_insert(table.get(), g_strdup(name), g_strdup(value.toUtf8().constData()));
    };
    put(serviceAttribute, query.service);
    if (query.account) {
        put(accountAttribute, *query.account);
        put(genericAttribute, *query.account);
    }
    if (query.accessLevel)
        put(accessibleAttribute, *query.accessLevel);
    if (query.accessGroup)
        put(accessGroupAttribute, *query.accessGroup);
    if (query.synchronizable)
        put(synchronizableAttribute, *query.synchronizable ? QStringLiteral("true") : QStringLiteral("false"));
    else if (!forMatching)
        put(synchronizableAttribute, QStringLiteral("false"));
    return table;
}

GObjectHandle<SecretService> service()
{
    GError* error = nullptr;
    GObjectHandle<SecretService> connected(secret_service_get_sync(SECRET_SERVICE_LOAD_COLLECTIONS, nullptr, &error));
    throwIfFailed(error, "connect");
    return connected;
}

// The matching items, unlocked and with their secrets loaded when asked.
std::vector<GObjectHandle<SecretItem>> search(SecretService* secrets, const KeychainQuery& query, bool loadSecrets)
{
    const auto attributes = attributesOf(query, true);
    // SECRET_SEARCH_ALL is needed because libsecret otherwise returns a single match, and
    // update(), remove() and accounts() work on all of them.
    const int flags = SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK | (loadSecrets ? SECRET_SEARCH_LOAD_SECRETS : 0);
    GError* error = nullptr;
    GList* found = secret_service_search_sync(secrets, schema(), attributes.get(), static_cast<SecretSearchFlags>(flags), nullptr, &error);
    throwIfFailed(error, "search the keyring");
    // Each handle takes over the reference the list held for its item, so g_list_free() below
    // frees only the list's nodes.
    std::vector<GObjectHandle<SecretItem>> items;
    for (GList* entry = found; entry != nullptr; entry = entry->next)
        items.emplace_back(static_cast<SecretItem*>(entry->data));
    g_list_free(found);
    return items;
}

// An item without the attribute gives a null QString, as the lookup then returns null.
QString attribute(SecretItem* item, const char* name)
{
    std::unique_ptr<GHashTable, HashTableUnref> attributes(secret_item_get_attributes(item));
    return QString::fromUtf8(static_cast<const char*>(g_hash_table_lookup(attributes.get(), name)));
}

// Whether the item carries exactly these values of our attributes.
bool hasAttributes(SecretItem* item, GHashTable* wanted)
{
    std::unique_ptr<GHashTable, HashTableUnref> attributes(secret_item_get_attributes(item));
    // Only our own names are compared, since libsecret may add attributes such as the schema's
    // name.
    for (const char* name : {serviceAttribute, accountAttribute, genericAttribute, accessibleAttribute, accessGroupAttribute,
             synchronizableAttribute}) {
        const auto* stored = static_cast<const char*>(g_hash_table_lookup(attributes.get(), name));
        const auto* value = static_cast<const char*>(g_hash_table_lookup(wanted, name));
        // An attribute missing on both sides counts as equal, one missing on a single side as
        // different: a stored accessible value with none wanted gives false.
        if ((stored == nullptr) != (value == nullptr) || (stored && g_strcmp0(stored, value) != 0))
            return false;
    }
    return true;
}

} // namespace

std::optional<QByteArray> Keychain::data(const KeychainQuery& query)
{
    const auto secrets = service();
    const auto items = search(secrets.get(), query, true);
    if (items.empty())
        return std::nullopt;
    // When several items match, the first one found is used. The returned reference is ours and is
    // released below, after the bytes have been copied.
    SecretValue* value = secret_item_get_secret(items.front().get());
    if (value == nullptr)
        throw KeychainError("Secret Service: the item's data could not be read");
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    QByteArray result(bytes, static_cast<qsizetype>(length));
    secret_value_unref(value);
    return result;
}

std::optional<QByteArray> Keychain::persistentReference(const KeychainQuery& query)
{
    const auto secrets = service();
    const auto items = search(secrets.get(), query, false);
    if (items.empty())
        return std::nullopt;
    // The reference is the item's D-Bus object path, copied because the item's handle ends with
    // this method. No secret is loaded for it.
    return QByteArray(g_dbus_proxy_get_object_path(G_DBUS_PROXY(items.front().get())));
}

bool Keychain::add(const KeychainQuery& query, const QString& label, const QByteArray& data)
{
    const auto secrets = service();
    const auto attributes = attributesOf(query, false);
    // An item of the same key with other attributes (another level) is a
    // duplicate; one with the very same attributes is replaced by the create
    // below, in one call, so two writers never leave two items.
    KeychainQuery sameItem{query.service, query.account, std::nullopt, query.accessGroup, std::nullopt};
    // The search leaves out the access level and synchronizable, so it also finds an item that
    // differs only there. For instance, an item stored with synchronizable "true" makes adding the
    // same one with "false" return false, and nothing is written.
    for (const auto& item : search(secrets.get(), sameItem, false)) {
        if (!hasAttributes(item.get(), attributes.get()))
            return false;
    }
    GError* error = nullptr;
    GObjectHandle<SecretCollection> collection(
        secret_collection_for_alias_sync(secrets.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error));
    throwIfFailed(error, "open the default keyring");
    if (!collection)
        throw KeychainError("Secret Service: there is no default keyring");
    if (secret_collection_get_locked(collection.get())) {
        // The list only borrows the collection; its handle keeps the reference, so just the list
        // is freed.
        GList* locked = g_list_append(nullptr, collection.get());
        secret_service_unlock_sync(secrets.get(), locked, nullptr, nullptr, &error);
        g_list_free(locked);
        throwIfFailed(error, "unlock the default keyring");
    }
    SecretValue* value = secret_value_new(data.constData(), data.size(), "application/octet-stream");
    GObjectHandle<SecretItem> item(secret_item_create_sync(collection.get(), schema(), attributes.get(), label.toUtf8().constData(),
        value, SECRET_ITEM_CREATE_REPLACE, nullptr, &error));
    // Released before the error check, which may throw and would otherwise leak the value.
    secret_value_unref(value);
    throwIfFailed(error, "store the item");
    if (!item)
        throw KeychainError("Secret Service: the item was not stored (the service gave no item)");
    return true;
}

bool Keychain::update(const KeychainQuery& query, const QByteArray& data)
{
    const auto secrets = service();
    const auto items = search(secrets.get(), query, false);
    // Gives every match the new data and leaves its attributes alone. An error stops the loop: if
    // the second of three items fails, the first keeps the new data and the third is not touched.
    for (const auto& item : items) {
        SecretValue* value = secret_value_new(data.constData(), data.size(), "application/octet-stream");
        GError* error = nullptr;
        secret_item_set_secret_sync(item.get(), value, nullptr, &error);
        secret_value_unref(value);
        throwIfFailed(error, "update the item");
    }
    return !items.empty();
}

bool Keychain::remove(const KeychainQuery& query)
{
    const auto secrets = service();
    const auto items = search(secrets.get(), query, false);
    // As in update(), items deleted before an error stay deleted.
    for (const auto& item : items) {
        GError* error = nullptr;
        secret_item_delete_sync(item.get(), nullptr, &error);
        throwIfFailed(error, "delete the item");
    }
    return !items.empty();
}

QStringList Keychain::accounts(const KeychainQuery& query)
{
    const auto secrets = service();
    QStringList result;
    // One entry per item, not per account: an account stored in two access groups is listed twice.
    for (const auto& item : search(secrets.get(), query, false))
        result.append(attribute(item.get(), accountAttribute));
    result.sort();
    return result;
}

} // namespace platform
