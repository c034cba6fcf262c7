/*
 * Holds one suite of settings as an in-memory dictionary, loaded from its file at construction.
 * Typed getters fetch a copy of an entry through objectForKey() and convert it; setters end in
 * changeEntry(), which alters the dictionary, raises a change count and asks for a later save.
 * Saving compares that count with the last one written, copies the dictionary and writes the copy.
 * One mutex guards the entries and their count, a second one keeps saves in sequence.
 */
#include "Platform/foundation/UserDefaults.h"

#include "Platform/foundation/UserDefaultsSuites.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QDir>
#include <QtCore/QThreadPool>

#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr auto int64Max = std::numeric_limits<std::int64_t>::max();
constexpr auto int64Min = std::numeric_limits<std::int64_t>::min();

// Converts towards zero, so 2.9 gives 2 and -2.9 gives -2, and clamps what does not fit, because
// casting a double outside the range is undefined.
std::int64_t saturatedInteger(double value)
{
    // NaN fails both range comparisons below and would otherwise reach the cast.
    if (std::isnan(value))
        return 0;
    // 2^63 is the first double above the range; the lower bound -2^63 is exact.
    if (value >= 9223372036854775808.0)
        return int64Max;
    if (value <= -9223372036854775808.0)
        return int64Min;
    return static_cast<std::int64_t>(value);
}

// The number a text starts with, after leading white space: "12px" reads 12,
// "abc" reads nothing. Out of range it reads `below` or `above`, by its sign.
template <typename Number>
std::optional<Number> leadingNumber(const QString& text, Number below, Number above)
{
    const std::string utf8 = text.trimmed().toStdString();
    const char* first = utf8.data();
    const char* last = first + utf8.size();
    // std::from_chars takes a minus sign but no plus sign, so "+5" would read as nothing.
    if (first != last && *first == '+')
        ++first;
    Number value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Nothing was consumed, as with "abc" or an empty text. The callers turn this into zero.
    if (end == first)
        return std::nullopt;
    if (error == std::errc::result_out_of_range)
        return (*first == '-') ? below : above;
    return value;
}

std::optional<double> leadingReal(const QString& text)
{
    return leadingNumber<double>(text, -HUGE_VAL, HUGE_VAL);
}

// Stops at the first character that is not a digit: "1.5e3" reads 1 here, while leadingReal()
// reads 1500.
std::optional<std::int64_t> leadingInteger(const QString& text)
{
    return leadingNumber<std::int64_t>(text, int64Min, int64Max);
}

} // namespace

UserDefaults::UserDefaults(std::string suiteName, std::filesystem::path filePath) : name(std::move(suiteName)), file(std::move(filePath))
{
    entries = file.load();
}

std::optional<UserDefaultsFile::SetAsideValues> UserDefaults::takeUnreportedSetAsideValues()
{
    std::unique_lock lock(entriesMutex);
    return file.takeSetAsideValues();
}

UserDefaults& UserDefaults::standard()
{
    return *UserDefaultsSuites::shared().suite(standardSuiteName);
}

// Gives null both when there is no such suite and when it is not usable; suiteOrStandard() falls
// back in either case.
UserDefaults* UserDefaults::suite(const std::string& suiteName)
{
    auto* suite = UserDefaultsSuites::shared().suite(suiteName);
    return suite && suite->isUsable() ? suite : nullptr;
}

UserDefaults& UserDefaults::suiteOrStandard(const std::string& suiteName)
{
    auto* named = suite(suiteName);
    return named ? *named : standard();
}

UserDefaults& UserDefaults::appGroup()
{
    return suiteOrStandard(appGroupSuiteName);
}

PropertyListValue::Dictionary UserDefaults::dictionaryRepresentation() const
{
    std::shared_lock lock(entriesMutex);
    return entries;
}

// Returns a copy, made while the shared lock is held. The typed getters rely on this: they convert
// their own value without a lock while other threads change the entries.
std::optional<PropertyListValue> UserDefaults::objectForKey(const std::string& key) const
{
    std::shared_lock lock(entriesMutex);
    const auto found = entries.find(QString::fromStdString(key));
    if (found == entries.end())
        return std::nullopt;
    return found->second;
}

// Without a value the entry is erased. The inner block releases the lock before the save is
// scheduled, so nothing called from there can block on a mutex this thread already holds.
void UserDefaults::changeEntry(const std::string& key, std::optional<PropertyListValue> value)
{
    {
        std::unique_lock lock(entriesMutex);
        if (value)
            entries.insert_or_assign(QString::fromStdString(key), std::move(*value));
        else
            entries.erase(QString::fromStdString(key));
        // Raised under the same lock as the change, so a snapshot and its count belong together.
        // Storing an equal value or erasing an absent key counts as a change too.
        ++changeCount;
    }
    UserDefaultsSuites::shared().scheduleSave(this);
}

void UserDefaults::replaceEntries(PropertyListValue::Dictionary newEntries)
{
    {
        std::unique_lock lock(entriesMutex);
        entries = std::move(newEntries);
        ++changeCount;
    }
    UserDefaultsSuites::shared().scheduleSave(this);
}

void UserDefaults::setObject(const std::string& key, PropertyListValue value)
{
    changeEntry(key, std::move(value));
}

void UserDefaults::removeObjectForKey(const std::string& key)
{
    changeEntry(key, std::nullopt);
}

// Text is true for "yes" or "true" in any case, or when it starts with a non-zero integer: "12px"
// is true, while "no", "0" and "0.5" are false.
bool UserDefaults::boolForKey(const std::string& key) const
{
    const auto object = objectForKey(key);
    if (!object)
        return false;
    if (const auto* text = object->string()) {
        const auto word = text->trimmed().toLower();
        if (word == QLatin1String("yes") || word == QLatin1String("true"))
            return true;
        return leadingInteger(*text).value_or(0) != 0;
    }
    if (const auto* value = object->unsignedInteger())
        return *value != 0;
    if (const auto* value = object->integer())
        return *value != 0;
    return object->numberAsReal().value_or(0) != 0;
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const
{
    const auto object = objectForKey(key);
    if (!object)
        return 0;
    // Integers are read as such before the detour through double, which cannot hold every integer
    // above 2^53.
    if (const auto* value = object->integer())
        return *value;
    if (const auto* value = object->unsignedInteger())
        return *value > std::uint64_t(int64Max) ? int64Max : std::int64_t(*value);
    if (const auto* text = object->string())
        return leadingInteger(*text).value_or(0);
    return saturatedInteger(object->numberAsReal().value_or(0));
}

double UserDefaults::doubleForKey(const std::string& key) const
{
    const auto object = objectForKey(key);
    if (!object)
        return 0;
    if (const auto* text = object->string())
        return leadingReal(*text).value_or(0);
    return object->numberAsReal().value_or(0);
}

// Turns 1e39 into infinity. NaN passes both comparisons and stays NaN in the cast.
float UserDefaults::floatForKey(const std::string& key) const
{
    const double value = doubleForKey(key);
    // Out of float's range the conversion would be undefined.
    if (value > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (value < std::numeric_limits<float>::lowest())
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

std::optional<QString> UserDefaults::stringForKey(const std::string& key) const
{
    const auto object = objectForKey(key);
    if (!object)
        return std::nullopt;
    if (const auto* text = object->string())
        return *text;
    if (const auto* value = object->boolean())
        return QString::number(*value ? 1 : 0);
    if (const auto* value = object->integer())
        return QString::number(*value);
    if (const auto* value = object->unsignedInteger())
        return QString::number(*value);
    // The shortest digits that read back as the same double, so 0.1 gives "0.1".
    if (const auto* value = object->real())
        return QString::number(*value, 'g', QLocale::FloatingPointShortest);
    return std::nullopt;
}

std::optional<PropertyListValue::Array> UserDefaults::arrayForKey(const std::string& key) const
{
    const auto object = objectForKey(key);
    if (!object || !object->array())
        return std::nullopt;
    // Copied out, because the array belongs to the local `object`.
    return *object->array();
}

std::optional<PropertyListValue::Dictionary> UserDefaults::dictionaryForKey(const std::string& key) const
{
    const auto object = objectForKey(key);
    if (!object || !object->dictionary())
        return std::nullopt;
    return *object->dictionary();
}

std::optional<QByteArray> UserDefaults::dataForKey(const std::string& key) const
{
    const auto object = objectForKey(key);
    if (!object || !object->data())
        return std::nullopt;
    return *object->data();
}

// All or nothing: a single element that is not text makes the whole result empty, whereas an empty
// array gives an empty vector.
std::optional<std::vector<QString>> UserDefaults::stringArrayForKey(const std::string& key) const
{
    const auto array = arrayForKey(key);
    if (!array)
        return std::nullopt;
    std::vector<QString> strings;
    strings.reserve(array->size());
    for (const auto& element : *array) {
        if (!element.string())
            return std::nullopt;
        strings.push_back(*element.string());
    }
    return strings;
}

std::optional<QUrl> UserDefaults::urlForKey(const std::string& key) const
{
    const auto object = objectForKey(key);
    if (!object)
        return std::nullopt;
    if (const auto* url = object->url())
        return *url;
    if (const auto* text = object->string()) {
        QString path = *text;
        // Only the user's own home is expanded. For "~/Pictures", mid(1) leaves "/Pictures" to
        // follow the home path; "~name/x" stays relative and gives nothing.
        if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
            path = QDir::homePath() + path.mid(1);
        // A relative path would depend on the working folder.
        if (QDir::isAbsolutePath(path))
            return QUrl::fromLocalFile(path);
    }
    return std::nullopt;
}

void UserDefaults::setBool(const std::string& key, bool value)
{
    setObject(key, value);
}

void UserDefaults::setInteger(const std::string& key, std::int64_t value)
{
    setObject(key, PropertyListValue(static_cast<long long>(value)));
}

void UserDefaults::setDouble(const std::string& key, double value)
{
    setObject(key, value);
}

void UserDefaults::setFloat(const std::string& key, float value)
{
    // Widening is exact, so floatForKey() gets the same float back, but doubleForKey() shows 0.1f
    // as about 0.100000001.
    setObject(key, static_cast<double>(value));
}

void UserDefaults::setURL(const std::string& key, const std::optional<QUrl>& url)
{
    changeEntry(key, url ? std::optional<PropertyListValue>(*url) : std::nullopt);
}

// Empties the suite but keeps the object, so pointers and references to it stay valid.
void UserDefaults::removePersistentDomain(const std::string& domainName)
{
    if (auto* domain = UserDefaultsSuites::shared().suite(domainName))
        domain->replaceEntries({});
}

void UserDefaults::synchronizeInBackground()
{
    // A suite lives as long as the process.
    platform::workPool().start([this] { saveNow(); });
}

// Holds saveMutex throughout, so that an older snapshot cannot be written over a newer one. The
// entries are locked just for the copy, which leaves readers and writers free during the file
// write.
std::optional<std::string> UserDefaults::saveNow()
{
    std::lock_guard saveLock(saveMutex);
    PropertyListValue::Dictionary snapshot;
    std::uint64_t snapshotChangeCount = 0;
    {
        std::shared_lock lock(entriesMutex);
        if (changeCount == savedChangeCount)
            return std::nullopt;
        snapshot = entries;
        snapshotChangeCount = changeCount;
    }
    // On failure savedChangeCount stays behind, so the next call tries again.
    if (auto failure = file.save(snapshot))
        return failure;
    // Records the snapshot's count, not the current one. If a change raises it from 7 to 8 during
    // the write, 7 is stored and the next call still sees something to save.
    savedChangeCount = snapshotChangeCount;
    return std::nullopt;
}

} // namespace platform
