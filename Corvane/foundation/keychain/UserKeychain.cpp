/*
 * Stores and reads small values as keyring items of one service, found by key and optionally by
 * access level. The typed getters all start from data() and convert its bytes; the typed setters
 * all end in the QByteArray overload of set(). Numbers take one step more, wrapped in StoredNumber
 * and passed through object() or setObject() as a keyed archive. Calls to platform::Keychain run
 * inside guarded(), which turns a KeychainError into none or false, so a caller cannot tell a
 * missing item from a failed read except by the diagnostic.
 */
#include "Corvane/foundation/keychain/UserKeychain.h"

#include "Platform/desktop/Keychain.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Diagnostics.h"
#include "Platform/foundation/Utf8Text.h"


#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace corvane {

namespace {

// A number as a keyed archive of its own class.
struct StoredNumber {
    platform::PropertyListValue value;
};

} // namespace

} // namespace corvane

// Specialized outside corvane because a specialization must stand in a namespace enclosing its
// template. It has to come before the first use of object<StoredNumber> or setObject with a
// StoredNumber.
template <>
struct platform::SecureCoding<corvane::StoredNumber> {
    static constexpr std::string_view className = "NSNumber";
    static void encode(const corvane::StoredNumber& number, ArchiveCoder& coder) { coder.encodeObject(number.value, "NS.number"); }
    static std::optional<corvane::StoredNumber> decode(const ArchiveCoder& coder)
    {
        auto value = coder.decodeObject("NS.number");
        // An archive whose value is absent or not a number decodes to none, so the number getters
        // need no further type check.
        if (!value || !value->isNumber())
            return std::nullopt;
        return corvane::StoredNumber{std::move(*value)};
    }
};

namespace corvane {

namespace {

using Access = UserKeychain::Access;

// The single source for both directions of the text mapping and for allAccessLevels(). The two
// "always" levels are left out on purpose of having no text, and the rows follow the order of the
// enum, which allAccessLevels() passes on.
const std::array<std::pair<Access, const char*>, 5>& attributeTable()
{
    static const std::array<std::pair<Access, const char*>, 5> table = {{
        {Access::afterFirstUnlock, "afterFirstUnlock"},
        {Access::afterFirstUnlockThisDeviceOnly, "afterFirstUnlockThisDeviceOnly"},
        {Access::whenPasscodeSetThisDeviceOnly, "whenPasscodeSetThisDeviceOnly"},
        {Access::whenUnlocked, "whenUnlocked"},
        {Access::whenUnlockedThisDeviceOnly, "whenUnlockedThisDeviceOnly"},
    }};
    return table;
}

// Runs one call on the Secret Service; its failure is reported and gives `failed`.
template <typename Call, typename Result = std::invoke_result_t<Call>>
Result guarded(Call&& call, Result failed)
{
    // Only KeychainError is absorbed; any other exception passes through to the caller.
    try {
        return call();
    } catch (const platform::KeychainError& error) {
        platform::reportDiagnostic(platform::DiagnosticStream::standardError, std::string("UserKeychain: ") + error.what());
        return failed;
    }
}

} // namespace

std::optional<QString> UserKeychain::attributeValue(Access level)
{
    // A level without a row falls out of the loop and gives none.
    for (const auto& [entry, text] : attributeTable()) {
        if (entry == level)
            return QString::fromLatin1(text);
    }
    return std::nullopt;
}

std::optional<UserKeychain::Access> UserKeychain::accessFromAttributeValue(const QString& value)
{
    for (const auto& [entry, text] : attributeTable()) {
        if (value == QLatin1String(text))
            return entry;
    }
    return std::nullopt;
}

const std::vector<UserKeychain::Access>& UserKeychain::allAccessLevels()
{
    // Built once, on the first call; initialization of a local static is thread-safe, and the
    // returned reference stays valid until the program ends.
    static const std::vector<Access> levels = [] {
        std::vector<Access> result;
        for (const auto& entry : attributeTable())
            result.push_back(entry.first);
        return result;
    }();
    return levels;
}

UserKeychain& UserKeychain::standard()
{
    // The service name is settled at the first call. All callers share this object, so switching
    // synchronization on here affects every later store made through it.
    static UserKeychain shared(platform::Bundle::main().bundleIdentifier().value_or(QStringLiteral("DravelinKeychain")));
    return shared;
}

UserKeychain::UserKeychain(QString serviceName, std::optional<QString> accessGroup)
    : service(std::move(serviceName)), group(std::move(accessGroup))
{
}

namespace {

// Builds the query that selects one item. Without a level the accessLevel field stays unset; the
// two "always" levels also leave it unset, because attributeValue() gives none for them.
platform::KeychainQuery itemQuery(const QString& service, const std::optional<QString>& group, const UserKeychain::Key& key,
    std::optional<Access> level)
{
    platform::KeychainQuery query;
    query.service = service;
    query.account = key.rawValue;
    if (level)
        query.accessLevel = UserKeychain::attributeValue(*level);
    query.accessGroup = group;
    return query;
}

} // namespace

bool UserKeychain::hasValue(const Key& key, std::optional<Access> level) const
{
    // Fetches the whole value just to test for it, so a failed read also counts as no value.
    return data(key, level).has_value();
}

std::optional<QByteArray> UserKeychain::data(const Key& key, std::optional<Access> level) const
{
    return guarded([&] { return platform::Keychain::data(itemQuery(service, group, key, level)); }, std::optional<QByteArray>());
}

std::optional<QByteArray> UserKeychain::dataRef(const Key& key, std::optional<Access> level) const
{
    return guarded([&] { return platform::Keychain::persistentReference(itemQuery(service, group, key, level)); },
        std::optional<QByteArray>());
}

std::optional<platform::PropertyListValue> UserKeychain::number(const Key& key, std::optional<Access> level) const
{
    if (const auto stored = object<StoredNumber>(key, level))
        return stored->value;
    return std::nullopt;
}

std::optional<std::int64_t> UserKeychain::integer(const Key& key, std::optional<Access> level) const
{
    const auto stored = number(key, level);
    if (!stored)
        return std::nullopt;
    // A stored integer is returned directly, since going through double would round values beyond
    // 2^53: 9007199254740993 would become 9007199254740992.
    if (const auto* value = stored->integer())
        return *value;
    // The limits checked below are -2^63 and 2^63 as doubles. The lower one is itself a valid Int
    // and is accepted; the upper one is one more than the largest Int and is refused.
    const auto real = stored->numberAsReal();
    // Truncated like any number read as an integer; out of range gives none.
    if (!real || !std::isfinite(*real) || *real < -9.2233720368547758e18 || *real >= 9.2233720368547758e18)
        return std::nullopt;
    // Defined only because of the range check before it. The cast drops the fraction: 2.9 gives 2
    // and -2.9 gives -2.
    return static_cast<std::int64_t>(*real);
}

std::optional<float> UserKeychain::floatValue(const Key& key, std::optional<Access> level) const
{
    const auto value = doubleValue(key, level);
    return value ? std::optional<float>(static_cast<float>(*value)) : std::nullopt;
}

std::optional<double> UserKeychain::doubleValue(const Key& key, std::optional<Access> level) const
{
    const auto stored = number(key, level);
    return stored ? stored->numberAsReal() : std::nullopt;
}

std::optional<bool> UserKeychain::boolValue(const Key& key, std::optional<Access> level) const
{
    const auto value = doubleValue(key, level);
    // Any stored number can be read as a bool: 0 is false, while 1, -3 and 0.5 are true.
    return value ? std::optional<bool>(*value != 0) : std::nullopt;
}

std::optional<QString> UserKeychain::string(const Key& key, std::optional<Access> level) const
{
    const auto bytes = data(key, level);
    if (!bytes)
        return std::nullopt;
    return platform::utf8Text(*bytes);
}

bool UserKeychain::setNumber(const platform::PropertyListValue& value, const Key& key, std::optional<Access> level)
{
    // Wrapping in StoredNumber selects the number archive format that number() expects back.
    return setObject(StoredNumber{value}, key, level);
}

bool UserKeychain::set(std::int64_t value, const Key& key, std::optional<Access> level)
{
    // On 64-bit Linux std::int64_t is long, a type distinct from long long, so the cast fixes
    // which type is converted to a PropertyListValue.
    return setNumber(static_cast<long long>(value), key, level);
}

bool UserKeychain::set(float value, const Key& key, std::optional<Access> level)
{
    // Widening to double is exact, so no precision is lost before storing.
    return setNumber(static_cast<double>(value), key, level);
}

bool UserKeychain::set(double value, const Key& key, std::optional<Access> level)
{
    return setNumber(value, key, level);
}

bool UserKeychain::set(bool value, const Key& key, std::optional<Access> level)
{
    return setNumber(value, key, level);
}

bool UserKeychain::set(const QString& value, const Key& key, std::optional<Access> level)
{
    return set(value.toUtf8(), key, level);
}

bool UserKeychain::set(const QByteArray& value, const Key& key, std::optional<Access> level)
{
    // Tries to add first and updates only when add reports a duplicate. The added item gets
    // whenUnlocked if no level was given, but the update query keeps the missing level, so it is
    // not narrowed to whenUnlocked items. Both steps share one guard: an error in either gives
    // false.
    return guarded([&] {
        auto query = itemQuery(service, group, key, level.value_or(Access::whenUnlocked));
        // The flag is set only when synchronization is on; otherwise the query keeps its default.
        if (synchronize)
            query.synchronizable = true;
        if (platform::Keychain::add(query, key.rawValue, value))
            return true;
        // A duplicate: the item already stored for the key takes the value.
        auto existing = itemQuery(service, group, key, level);
        if (synchronize)
            existing.synchronizable = true;
        return platform::Keychain::update(existing, value);
    }, false);
}

bool UserKeychain::remove(const Key& key, std::optional<Access> level)
{
    return guarded([&] { return platform::Keychain::remove(itemQuery(service, group, key, level)); }, false);
}

bool UserKeychain::removeAllKeys()
{
    // Neither account nor level is set, so the query selects by service and, if there is one, by
    // access group.
    return guarded([&] {
        platform::KeychainQuery query;
        query.service = service;
        query.accessGroup = group;
        return platform::Keychain::remove(query);
    }, false);
}

} // namespace corvane
