#pragma once

#include "Platform/foundation/PropertyListValue.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QtCore/QString>

namespace platform {

// The file that holds one user-defaults suite, in the tagged JSON form of
// PropertyListSerialization. Saving replaces the file
// atomically; a file that cannot be understood is set aside, never overwritten.
class UserDefaultsFile {
public:
    explicit UserDefaultsFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return filePath; }

    // What a load left out: the names of the values that did not decode (none
    // when the whole file was set aside) and where the file as it was is kept.
    struct SetAsideValues {
        std::vector<QString> names;
        std::filesystem::path keptFile;
    };

    // The stored entries; empty when there is no file yet. A value of the
    // wrong shape is left out on its own: the file as it was is copied to
    // "<name>.corrupt-<timestamp>.json" (when that copy fails, the suite is
    // memory-only, so the left-out values are never lost), and the next save
    // writes the rest. A file that is not a JSON object is renamed that way
    // (through a link, its target is, beside it, and the link stays) and the
    // store starts empty; a file that exists but cannot be read makes the
    // suite memory-only (`isWritable` false) so the unread file is never
    // replaced. Each is reported once on standard error.
    // Temporaries that an earlier process left beside the file while saving
    // (killed at the wrong instant) are removed first.
    PropertyListValue::Dictionary load();

    // Writes the entries to a temporary file in the target's folder, flushes it
    // to disk and renames it over the target, so the file is always whole.
    // When the path is a link (a dotfiles manager's), the target is the file
    // it leads to, even one not made yet, and the link stays.
    // Nothing when the entries are on disk; else the reason they are not (also
    // reported on standard error), and the file is as it was.
    std::optional<std::string> save(const PropertyListValue::Dictionary& entries);

    bool isWritable() const { return writable; }
    // What the load set aside, once; nothing when it read everything.
    std::optional<SetAsideValues> takeSetAsideValues() { return std::exchange(setAside, std::nullopt); }

    // A temporary older than this belongs to no save still running.
    static constexpr std::chrono::seconds staleTemporaryAge{60};

private:
    std::optional<std::filesystem::path> savedFile() const;
    void removeStaleTemporaries();
    // A free "<stem>.corrupt-<timestamp>.json" beside `file`.
    static std::filesystem::path unusedCorruptPath(const std::filesystem::path& file);
    void setFileAside(const std::string& reason);
    void keepFileWithUndecodedValues(std::vector<QString> names);
    void reportSaveFailure(const std::string& reason);

    std::filesystem::path filePath;
    std::optional<SetAsideValues> setAside;
    bool writable = true;
    bool saveFailureReported = false;
};

} // namespace platform
