#pragma once

#include "Platform/foundation/PropertyListValue.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The file that holds one user-defaults suite, in the tagged JSON form of
// PropertyListSerialization. Saving replaces the file
// atomically; a file that cannot be understood is set aside, never overwritten.
class UserDefaultsFile {
public:
    explicit UserDefaultsFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return filePath; }

    // The stored entries; empty when there is no file yet. A file that is not
    // valid JSON or has the wrong shape is renamed to
    // "<name>.corrupt-<timestamp>.json" and the store starts empty; a file that
    // exists but cannot be read makes the suite memory-only (`isWritable` false)
    // so the unread file is never replaced. Either is reported once on standard error.
    // Temporaries that an earlier process left beside the file while saving
    // (killed at the wrong instant) are removed first.
    PropertyListValue::Dictionary load();

    // Writes the entries to a temporary file in the target's folder, flushes it
    // to disk and renames it over the target, so the file is always whole.
    // Nothing when the entries are on disk; else the reason they are not (also
    // reported on standard error), and the file is as it was.
    std::optional<std::string> save(const PropertyListValue::Dictionary& entries);

    bool isWritable() const { return writable; }

    // A temporary older than this belongs to no save still running.
    static constexpr std::chrono::seconds staleTemporaryAge{60};

private:
    void removeStaleTemporaries();
    void setAside(const std::string& reason);
    void reportSaveFailure(const std::string& reason);

    std::filesystem::path filePath;
    bool writable = true;
    bool saveFailureReported = false;
};

} // namespace platform
