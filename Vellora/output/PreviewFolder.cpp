#include "Vellora/output/PreviewFolder.h"

#include <QtCore/QRandomGenerator>

#include <sys/stat.h>

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>
#include <system_error>

namespace vellora {

namespace fs = std::filesystem;

namespace {

constexpr char lockSuffix[] = ".lock";
// A name taken by a folder or a lock left behind is tried again, a few times.
constexpr int creationAttempts = 16;

// Earlier versions named the folder with six letters or digits and gave it
// no lock.
bool isPreviewFolderName(const std::string& name)
{
    static const std::regex pattern("^preview-([0-9a-f]{16}|[A-Za-z0-9]{6})$");
    return std::regex_match(name, pattern);
}

bool isLockName(const std::string& name)
{
    static const std::regex pattern("^preview-[0-9a-f]{16}\\.lock$");
    return std::regex_match(name, pattern);
}

fs::path lockPathOf(const fs::path& folder)
{
    return folder.parent_path() / (folder.filename().string() + lockSuffix);
}

fs::path randomFolderPath(const fs::path& temporaryFolder)
{
    char name[32];
    std::snprintf(name, sizeof name, "preview-%016" PRIx64, static_cast<std::uint64_t>(QRandomGenerator::system()->generate64()));
    return temporaryFolder / name;
}

} // namespace

PreviewFolder::PreviewFolder(const fs::path& temporaryFolder)
{
    for (int attempt = 0; attempt < creationAttempts && !folder; ++attempt) {
        const auto candidate = randomFolderPath(temporaryFolder);
        // The lock comes first: a folder seen without one has no writer.
        lock = platform::WriterLock::create(lockPathOf(candidate), 0600);
        if (!lock && errno != EEXIST)
            return;
        if (!lock)
            continue;
        if (::mkdir(candidate.c_str(), 0700) == 0) {
            folder = candidate;
        } else {
            lock->removeFile(lockPathOf(candidate));
            lock.reset();
        }
    }
}

PreviewFolder::~PreviewFolder()
{
    if (!folder)
        return;
    std::error_code error;
    fs::remove_all(*folder, error);
    lock->removeFile(lockPathOf(*folder));
}

void PreviewFolder::removeAbandoned(const fs::path& temporaryFolder)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(temporaryFolder, error)) {
        const auto name = entry.path().filename().string();
        // A lock whose folder was never made, by a process killed in between.
        if (isLockName(name) && !fs::exists(fs::symlink_status(entry.path().parent_path() / name.substr(0, name.size() - (sizeof lockSuffix - 1)), error)))
            platform::WriterLock::removeIfFree(entry.path());
        if (!isPreviewFolderName(name) || !entry.is_directory(error) || entry.is_symlink(error))
            continue;
        const auto lockPath = lockPathOf(entry.path());
        std::optional<platform::WriterLock> taken;
        if (fs::exists(fs::symlink_status(lockPath, error))) {
            taken = platform::WriterLock::takeOver(lockPath);
            if (!taken)
                continue;
        }
        fs::remove_all(entry.path(), error);
        if (taken)
            taken->removeFile(lockPath);
    }
}

} // namespace vellora
