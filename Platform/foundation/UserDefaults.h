#pragma once

#include "Platform/foundation/PropertyListValue.h"
#include "Platform/foundation/UserDefaultsFile.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

namespace platform {

class UserDefaultsSuites;

// A named suite of persistent settings: values by entry name, held in memory
// after the first read and saved to "$XDG_CONFIG_HOME/vellora/<suite>.json"
// (~/.config when that is unset). Readers and writers may be on any thread.
// Saves are coalesced on a background thread shortly after a change, and every
// unsaved change is written by `synchronize()` (or on a pool thread by
// `synchronizeInBackground()`) and when the process exits.
//
// The typed reads convert a stored value of another kind the way the settings
// code expects: numbers, Booleans and numeric strings convert into each other,
// anything else reads as false, 0 or absent.
class UserDefaults {
public:
    static constexpr const char* standardSuiteName = "com.orvalent.vellora";
    static constexpr const char* appGroupSuiteName = "QW7N3K5R2T.group.com.orvalent.vellora";

    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    static UserDefaults& standard();
    // The suite of that name, one object per name for the whole process;
    // nullptr when the name is not a plain file name or its file cannot be used.
    static UserDefaults* suite(const std::string& name);
    // The suite, or the standard suite when that suite cannot be used.
    static UserDefaults& suiteOrStandard(const std::string& name);
    // The suite shared by the application's windows for last-used values.
    static UserDefaults& appGroup();

    const std::string& suiteName() const { return name; }

    std::optional<PropertyListValue> objectForKey(const std::string& key) const;
    // Every entry of the suite at this moment.
    PropertyListValue::Dictionary dictionaryRepresentation() const;
    void setObject(const std::string& key, PropertyListValue value);
    void removeObjectForKey(const std::string& key);

    bool boolForKey(const std::string& key) const;
    std::int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    float floatForKey(const std::string& key) const;
    // Strings, and numbers as their decimal text.
    std::optional<QString> stringForKey(const std::string& key) const;
    std::optional<PropertyListValue::Array> arrayForKey(const std::string& key) const;
    std::optional<PropertyListValue::Dictionary> dictionaryForKey(const std::string& key) const;
    std::optional<QByteArray> dataForKey(const std::string& key) const;
    // An array whose elements are all strings.
    std::optional<std::vector<QString>> stringArrayForKey(const std::string& key) const;
    // A stored URL, or a stored absolute path ("~" expanded) as a file URL.
    std::optional<QUrl> urlForKey(const std::string& key) const;

    void setBool(const std::string& key, bool value);
    void setInteger(const std::string& key, std::int64_t value);
    void setDouble(const std::string& key, double value);
    void setFloat(const std::string& key, float value);
    // An absent URL removes the entry.
    void setURL(const std::string& key, const std::optional<QUrl>& url);

    // Empties the suite named `domainName`, in memory and on disk.
    void removePersistentDomain(const std::string& domainName);

    // Writes any unsaved change now; false when the file cannot be written.
    bool synchronize() { return !saveNow(); }
    // Writes any unsaved change now on a pool thread and returns at once, so
    // that the main loop never waits for a large settings file; an ending
    // application lets its pool work end, so the change is written.
    void synchronizeInBackground();
    // Writes any unsaved change now: nothing when every change is on disk,
    // else the reason it is not (the file keeps what it held).
    std::optional<std::string> saveNow();

    // What opening the suite's file left out (UserDefaultsFile::load), the
    // first time it is asked for; nothing afterwards, or when all was read.
    std::optional<UserDefaultsFile::SetAsideValues> takeUnreportedSetAsideValues();

private:
    friend class UserDefaultsSuites;

    UserDefaults(std::string suiteName, std::filesystem::path filePath);

    void replaceEntries(PropertyListValue::Dictionary newEntries);
    void changeEntry(const std::string& key, std::optional<PropertyListValue> value);
    bool isUsable() const { return file.isWritable(); }

    const std::string name;
    mutable std::shared_mutex entriesMutex;
    PropertyListValue::Dictionary entries;
    std::uint64_t changeCount = 0;

    // Serialises saves, so a later snapshot is never overwritten by an earlier one.
    std::mutex saveMutex;
    UserDefaultsFile file;
    std::uint64_t savedChangeCount = 0;
};

} // namespace platform
