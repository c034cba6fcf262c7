#include "Platform/foundation/UserDefaultsFile.h"

#include "Platform/foundation/Diagnostics.h"
#include "Platform/foundation/PropertyListSerialization.h"

#include <nlohmann/json.hpp>

#include <QtCore/QDateTime>

#include <cerrno>
#include <cstring>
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

} // namespace

UserDefaultsFile::UserDefaultsFile(std::filesystem::path path) : filePath(std::move(path)) {}

PropertyListValue::Dictionary UserDefaultsFile::load()
{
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
    std::string pattern = (folder / (filePath.filename().string() + ".XXXXXX")).string();
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) {
        reportSaveFailure(std::strerror(errno));
        return false;
    }
    const bool written = writeAll(descriptor, PropertyListSerialization::dataFromDictionary(entries)) && ::fsync(descriptor) == 0;
    const int writeError = errno;
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed || ::rename(pattern.c_str(), filePath.c_str()) != 0) {
        reportSaveFailure(std::strerror(written ? errno : writeError));
        ::unlink(pattern.c_str());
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
