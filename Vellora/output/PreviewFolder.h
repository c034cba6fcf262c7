#pragma once

#include "Platform/foundation/WriterLock.h"

#include <filesystem>
#include <optional>

namespace vellora {

// The folder a previewer writes its movies into, "preview-<16 hex digits>"
// in the user's private temporary folder, made 0700 beside its
// `platform::WriterLock` ("<folder name>.lock"), which is made first and held
// for the folder's life. Both go with this object; what a killed process
// left goes at the next launch (`removeAbandoned`).
class PreviewFolder {
public:
    // Makes the folder in `temporaryFolder`; none is there when it cannot be
    // made.
    explicit PreviewFolder(const std::filesystem::path& temporaryFolder);
    ~PreviewFolder();
    PreviewFolder(const PreviewFolder&) = delete;
    PreviewFolder& operator=(const PreviewFolder&) = delete;

    const std::optional<std::filesystem::path>& path() const { return folder; }

    // Removes the preview folders in `temporaryFolder` whose lock is free or
    // missing, with their locks.
    static void removeAbandoned(const std::filesystem::path& temporaryFolder);

private:
    std::optional<platform::WriterLock> lock;
    std::optional<std::filesystem::path> folder;
};

} // namespace vellora
