#include "Platform/foundation/UserDefaultsFile.h"

#include "Platform/foundation/Diagnostics.h"
#include "Platform/foundation/PropertyListSerialization.h"

#include <nlohmann/json.hpp>

#include <QtCore/QDateTime>
#include <QtCore/QRandomGenerator>

#include <algorithm>
#include <cctype>

#include <cerrno>
#include <cstring>
#include <optional>
#include <signal.h>
#include <string_view>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace platform {

namespace {

void report(const std::string& line)
{
    reportDiagnostic(DiagnosticStream::standardError, line);
}

bool writeAll(int descriptor, const std::string& text)
{
    const char* cursor = text.data();
    std::size_t remaining = text.size();
    while (remaining > 0) {
        const ssize_t written = ::write(descriptor, cursor, remaining);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        cursor += written;
        remaining -= static_cast<std::size_t>(written);
    }
    return true;
}

// Gives the unnamed file open at `descriptor` a free name made from
// `pattern` ("...XXXXXX"), which it fills in.
bool linkUnnamed(int descriptor, std::string& pattern)
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const std::string source = "/proc/self/fd/" + std::to_string(descriptor);
    const auto suffix = pattern.size() - 6;
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (std::size_t at = suffix; at < pattern.size(); ++at)
            pattern[at] = letters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof letters - 1))];
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, pattern.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool isTemporarySuffix(std::string_view suffix)
{
    return suffix.size() == 6 && std::all_of(suffix.begin(), suffix.end(), [](unsigned char character) { return std::isalnum(character) != 0; });
}

// A temporary of a save: the suite's file name, a dot, the saving process's
// id and a dot, then six letters or digits ("suite.json.4242.a1B2c3"); older
// saves wrote no process id. Gives the process id, 0 where there is none.
std::optional<pid_t> temporaryOwner(const std::string& name, const std::string& suiteFile)
{
    const std::string prefix = suiteFile + ".";
    if (name.size() < prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    if (isTemporarySuffix(rest))
        return pid_t{0};
    const auto dot = rest.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > 9 || !isTemporarySuffix(rest.substr(dot + 1))
        || !std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(dot), [](unsigned char character) { return std::isdigit(character) != 0; }))
        return std::nullopt;
    return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dot))));
}

// Whether no process with that id runs any more.
bool hasEnded(pid_t process)
{
    return process > 0 && ::kill(process, 0) != 0 && errno == ESRCH;
}

} // namespace

void UserDefaultsFile::removeStaleTemporaries()
{
    std::error_code error;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const auto& entry : std::filesystem::directory_iterator(filePath.parent_path(), error)) {
        const auto owner = temporaryOwner(entry.path().filename().string(), filePath.filename().string());
        if (!owner || !entry.is_regular_file(error))
            continue;
        // A save killed between naming its file and renaming it leaves that
        // name behind: it is stale once its process has ended, or once it is
        // older than any save takes.
        const auto written = entry.last_write_time(error);
        if (hasEnded(*owner) || (!error && now - written > staleTemporaryAge))
            std::filesystem::remove(entry.path(), error);
    }
}

UserDefaultsFile::UserDefaultsFile(std::filesystem::path path) : filePath(std::move(path)) {}

PropertyListValue::Dictionary UserDefaultsFile::load()
{
    removeStaleTemporaries();
    std::error_code error;
    const auto status = std::filesystem::status(filePath, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return {};
    std::ifstream stream;
    if (status.type() == std::filesystem::file_type::regular)
        stream.open(filePath, std::ios::binary);
    std::ostringstream text;
    if (stream.is_open())
        text << stream.rdbuf();
    if (!stream.is_open() || stream.bad()) {
        writable = false;
        report("UserDefaults: cannot read " + filePath.string() + "; its values are not available and it will not be replaced");
        return {};
    }
    if (auto entries = PropertyListSerialization::dictionaryFromData(text.str()))
        return std::move(*entries);
    const bool isJson = !nlohmann::json::parse(text.str(), nullptr, false).is_discarded();
    setAside(isJson ? "does not hold user defaults" : "is not valid JSON");
    return {};
}

void UserDefaultsFile::setAside(const std::string& reason)
{
    const auto stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz'Z'")).toStdString();
    const auto folder = filePath.parent_path();
    const auto stem = filePath.stem().string();
    std::filesystem::path corruptPath;
    for (int attempt = 0;; ++attempt) {
        std::string name = stem + ".corrupt-" + stamp;
        if (attempt > 0)
            name.append("-").append(std::to_string(attempt));
        corruptPath = folder / name.append(".json");
        if (!std::filesystem::exists(corruptPath))
            break;
    }
    std::error_code error;
    std::filesystem::rename(filePath, corruptPath, error);
    if (error)
        report("UserDefaults: " + filePath.string() + " " + reason + " and cannot be set aside (" + error.message() + "); starting empty");
    else
        report("UserDefaults: " + filePath.string() + " " + reason + "; set aside as " + corruptPath.string() + "; starting empty");
}

void UserDefaultsFile::reportSaveFailure(const std::string& reason)
{
    // A full disk would otherwise print a line for every change.
    if (!saveFailureReported)
        report("UserDefaults: cannot write " + filePath.string() + " (" + reason + ")");
    saveFailureReported = true;
}

bool UserDefaultsFile::save(const PropertyListValue::Dictionary& entries)
{
    if (!writable)
        return false;
    const auto folder = filePath.parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The new contents are written to an unnamed file, which a process killed
    // while writing leaves nowhere; it gets a temporary name only for the
    // instant between linking it into the folder and renaming it over the
    // suite. Where the file system has no unnamed files, a named temporary is
    // written instead.
    std::string temporary = (folder / (filePath.filename().string() + "." + std::to_string(::getpid()) + ".XXXXXX")).string();
    int descriptor = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    const bool unnamed = descriptor >= 0;
    if (!unnamed)
        descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        reportSaveFailure(std::strerror(errno));
        return false;
    }
    bool written = writeAll(descriptor, PropertyListSerialization::dataFromDictionary(entries)) && ::fsync(descriptor) == 0;
    int failure = errno;
    if (written && unnamed) {
        written = linkUnnamed(descriptor, temporary);
        failure = errno;
    }
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), filePath.c_str()) != 0) {
        reportSaveFailure(std::strerror(written ? errno : failure));
        if (written || !unnamed)
            ::unlink(temporary.c_str());
        return false;
    }
    saveFailureReported = false;
    // The rename itself reaches the disk only with the folder.
    const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return true;
}

} // namespace platform
