#include "Platform/foundation/UserDefaultsFile.h"

#include "Platform/foundation/AtomicFile.h"
#include "Platform/foundation/Diagnostics.h"
#include "Platform/foundation/JsonParsingError.h"
#include "Platform/foundation/PropertyListSerialization.h"
#include "Platform/foundation/WriterLock.h"

#include <QtCore/QDateTime>

#include <algorithm>
#include <cctype>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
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

bool isTemporarySuffix(std::string_view suffix)
{
    return suffix.size() == 6 && std::all_of(suffix.begin(), suffix.end(), [](unsigned char character) { return std::isalnum(character) != 0; });
}

// What a save's temporary is named after: the saved file's name, hidden and
// marked as ours, so that no file a user keeps beside it (a ".backup", a
// dated copy) is ever taken for one.
std::string temporaryStem(const std::string& savedName)
{
    return "." + savedName + ".vellora-save";
}

// Whether `name` is a save's temporary of `savedName`: its stem, a dot, the
// saving process's id, a dot and six letters or digits
// (".suite.json.vellora-save.4242.a1B2c3").
bool isSaveTemporary(const std::string& name, const std::string& savedName)
{
    const std::string prefix = temporaryStem(savedName) + ".";
    if (!name.starts_with(prefix))
        return false;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const auto dot = rest.find('.');
    return dot != std::string_view::npos && dot != 0 && dot <= 9 && isTemporarySuffix(rest.substr(dot + 1))
        && std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(dot), [](unsigned char character) { return std::isdigit(character) != 0; });
}

} // namespace

// The file a save replaces: the suite's path followed through its links, to
// a file not made yet too; none when the links lead round in a loop.
std::optional<std::filesystem::path> UserDefaultsFile::savedFile() const
{
    constexpr int mostLinksFollowed = 40; // as many as the system follows in a path
    std::filesystem::path file = filePath;
    for (int followed = 0; followed < mostLinksFollowed; ++followed) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file, error)))
            return file;
        const auto linked = std::filesystem::read_symlink(file, error);
        if (error)
            return file;
        // A relative target starts from the link's folder; an absolute one replaces the path.
        file = file.parent_path() / linked;
    }
    return std::nullopt;
}

void UserDefaultsFile::removeStaleTemporaries()
{
    // Temporaries are made beside the file a save replaces.
    const auto file = savedFile().value_or(filePath);
    std::error_code error;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
        if (!isSaveTemporary(entry.path().filename().string(), file.filename().string()) || !entry.is_regular_file(error))
            continue;
        // A save killed between naming its file and renaming it leaves that
        // name behind: it is stale once its lock is free, or once it is older
        // than any save takes.
        if (WriterLock::removeIfFree(entry.path()))
            continue;
        const auto written = entry.last_write_time(error);
        if (!error && now - written > staleTemporaryAge)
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
    if (auto decoded = PropertyListSerialization::entriesFromData(text.str())) {
        if (!decoded->undecodedNames.empty())
            keepFileWithUndecodedValues(std::move(decoded->undecodedNames));
        return std::move(decoded->entries);
    }
    std::string reason = "does not hold user defaults";
    try {
        PropertyListSerialization::parsed(text.str());
    } catch (const JsonParsingError& refusal) {
        reason = refusal.reason() == JsonParsingError::Reason::nestedTooDeeply
            ? "is nested more than " + std::to_string(PropertyListSerialization::maximumDepth) + " levels deep"
            : "is not valid JSON";
    }
    setFileAside(reason);
    return {};
}

std::filesystem::path UserDefaultsFile::unusedCorruptPath(const std::filesystem::path& file)
{
    const auto stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz'Z'")).toStdString();
    const auto folder = file.parent_path();
    const auto stem = file.stem().string();
    std::filesystem::path corruptPath;
    for (int attempt = 0;; ++attempt) {
        std::string name = stem + ".corrupt-" + stamp;
        if (attempt > 0)
            name.append("-").append(std::to_string(attempt));
        corruptPath = folder / name.append(".json");
        if (!std::filesystem::exists(corruptPath))
            return corruptPath;
    }
}

void UserDefaultsFile::setFileAside(const std::string& reason)
{
    // Through a link, the file set aside is its target, renamed beside it:
    // the link stays where the user put it, and the next save writes the
    // target anew.
    const auto file = savedFile().value_or(filePath);
    const auto corruptPath = unusedCorruptPath(file);
    std::error_code error;
    std::filesystem::rename(file, corruptPath, error);
    if (error) {
        report("UserDefaults: " + filePath.string() + " " + reason + " and cannot be set aside (" + error.message() + "); starting empty");
        return;
    }
    report("UserDefaults: " + filePath.string() + " " + reason + "; set aside as " + corruptPath.string() + "; starting empty");
    setAside = SetAsideValues{{}, corruptPath};
}

void UserDefaultsFile::keepFileWithUndecodedValues(std::vector<QString> names)
{
    std::string listed;
    for (const QString& name : names)
        listed.append(listed.empty() ? "" : ", ").append(name.toStdString());
    const auto corruptPath = unusedCorruptPath(filePath);
    std::error_code error;
    std::filesystem::copy_file(filePath, corruptPath, error);
    if (error) {
        writable = false;
        report("UserDefaults: " + filePath.string() + " holds values that cannot be read (" + listed + ") and cannot be copied aside ("
            + error.message() + "); the other values are used and the file will not be replaced");
        return;
    }
    report("UserDefaults: " + filePath.string() + " holds values that cannot be read (" + listed + "); they are left out and the file as it was is kept as "
        + corruptPath.string());
    setAside = SetAsideValues{std::move(names), corruptPath};
}

void UserDefaultsFile::reportSaveFailure(const std::string& reason)
{
    // A full disk would otherwise print a line for every change.
    if (!saveFailureReported)
        report("UserDefaults: cannot write " + filePath.string() + " (" + reason + ")");
    saveFailureReported = true;
}

std::optional<std::string> UserDefaultsFile::save(const PropertyListValue::Dictionary& entries)
{
    if (!writable)
        return std::string("the file could not be read, so it is not replaced");
    std::error_code error;
    std::filesystem::create_directories(filePath.parent_path(), error);
    // Renamed over a link, the new file would take the link's place and
    // leave its target as it was.
    const auto file = savedFile();
    if (!file) {
        const std::string failure = std::strerror(ELOOP);
        reportSaveFailure(failure);
        return failure;
    }
    if (auto failure = AtomicFile::write(*file, PropertyListSerialization::dataFromDictionary(entries), 0600, temporaryStem(file->filename().string()))) {
        reportSaveFailure(*failure);
        return failure;
    }
    saveFailureReported = false;
    return std::nullopt;
}

} // namespace platform
