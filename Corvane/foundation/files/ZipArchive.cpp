/*
 * Packs a folder tree into a zip file on disk and returns that file's bytes. ofFolder normalizes
 * the paths and calls writeArchive, which opens the archive, adds the folder itself and then walks
 * everything below it, handing each path to one EntryWriter. libzip reads the sources only in
 * zip_close, so the files on disk and the writer must last until then. The first failing item
 * stops the walk and discards the archive, so a partial one is not returned.
 */
#include "Corvane/foundation/files/ZipArchive.h"

#include <QtCore/QFile>

#include <filesystem>
#include <list>
#include <string>

#include <sys/stat.h>
#include <zip.h>

namespace corvane {

namespace {

namespace fs = std::filesystem;

// Adds the entries of one folder tree to an open archive.
class EntryWriter {
public:
    explicit EntryWriter(zip_t* openArchive)
        : archive(openArchive)
    {
    }

    // Uses lstat, so a link is described as itself rather than as its target. A socket, pipe or
    // device matches none of the three branches, leaves index at -1 and so fails the whole
    // archive.
    bool add(const fs::path& path, const std::string& name)
    {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0)
            return false;
        zip_int64_t index = -1;
        if (S_ISDIR(status.st_mode)) {
            index = zip_dir_add(archive, (name + '/').c_str(), ZIP_FL_ENC_UTF_8);
        } else if (S_ISREG(status.st_mode)) {
            index = addSource(zip_source_file(archive, path.c_str(), 0, -1), name);
        } else if (S_ISLNK(status.st_mode)) {
            std::error_code error;
            const fs::path target = fs::read_symlink(path, error);
            if (error)
                return false;
            // The buffer must outlive the archive's closing, which reads it.
            const std::string& stored = linkTargets.emplace_back(target.string());
            index = addSource(zip_source_buffer(archive, stored.data(), stored.size(), 0), name);
        }
        if (index < 0)
            return false;
        // For Unix entries the mode goes in the upper 16 bits of the attributes: a regular file
        // with 0644 has mode 0x81A4, giving 0x81A40000. The type bits in it are what mark an entry
        // as a link when unpacking.
        const zip_uint32_t attributes = static_cast<zip_uint32_t>(status.st_mode & 0xFFFF) << 16;
        return zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, attributes) == 0;
    }

private:
    zip_int64_t addSource(zip_source_t* source, const std::string& name)
    {
        if (source == nullptr)
            return -1;
        // On success the archive takes ownership of the source; on failure it stays with the
        // caller and must be freed here.
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0)
            zip_source_free(source);
        return index;
    }

    zip_t* archive;
    // A list, because appending never moves the strings already held; libzip keeps raw pointers to
    // their characters.
    std::list<std::string> linkTargets;
};

bool writeArchive(const fs::path& folder, const fs::path& archivePath)
{
    int openError = 0;
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_EXCL, &openError);
    if (archive == nullptr)
        return false;
    // Declared in this scope so that its link targets are still alive at zip_close below.
    EntryWriter writer(archive);
    const fs::path parent = folder.parent_path();
    bool complete = writer.add(folder, folder.filename().string());
    std::error_code error;
    // A failed construction or increment sets error and ends the loop, so the check after it tells
    // an unreadable folder from a finished walk.
    for (auto entry = fs::recursive_directory_iterator(folder, error); complete && !error && entry != fs::recursive_directory_iterator();
         entry.increment(error))
        complete = writer.add(entry->path(), entry->path().lexically_relative(parent).string());
    if (!complete || error) {
        zip_discard(archive);
        return false;
    }
    // A failed close leaves the archive open, so it still has to be discarded to free it.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return true;
}

} // namespace

std::optional<QByteArray> ZipArchive::ofFolder(const QString& folderPath, const QString& scratchPath)
{
    const fs::path folder = fs::path(QFile::encodeName(folderPath).toStdString()).lexically_normal();
    const fs::path archivePath(QFile::encodeName(scratchPath).toStdString());
    std::optional<QByteArray> bytes;
    // Normalizing keeps a trailing slash, and "/a/b/" then has an empty filename. Its parent path
    // "/a/b" restores the name that the top entry needs.
    if (writeArchive(folder.has_filename() ? folder : folder.parent_path(), archivePath)) {
        QFile file(scratchPath);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    }
    std::error_code ignored;
    fs::remove(archivePath, ignored);
    return bytes;
}

} // namespace corvane
