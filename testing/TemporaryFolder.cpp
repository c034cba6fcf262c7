/*
 * Creates a uniquely named folder under the system's temporary path and deletes it with all its
 * contents at the end.
 */
#include "testing/TemporaryFolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace vellora_testing {

TemporaryFolder::TemporaryFolder()
{
    // mkdtemp replaces the X's in place, so it needs a writable string, and `root` is taken from
    // it only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "vellora-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    root = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    // Tests may leave unreadable folders behind; make them removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(root, std::filesystem::directory_options::skip_permission_denied, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // is_directory follows links, so without the second check the permissions of a link's
        // target, perhaps outside this folder, would change. The change comes before the iterator
        // steps on, so it can then enter the folder.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(root, ignored);
}

std::filesystem::path TemporaryFolder::write(std::string_view relativePath, std::string_view contents) const
{
    // The path must be relative: an absolute one would replace `root` in the join.
    const auto file = root / relativePath;
    std::filesystem::create_directories(file.parent_path());
    // An existing file is overwritten. The stream closes on return, so the caller can read the
    // file at once.
    std::ofstream stream(file, std::ios::binary);
    stream.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return file;
}

} // namespace vellora_testing
