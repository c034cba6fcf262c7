#include "Vellora/profiles/ProfileFile.h"

#include "Vellora/profiles/ProfileFileError.h"

#include "Corvane/foundation/coding/JSONDecoder.h"
#include "Corvane/foundation/coding/JSONEncoder.h"
#include "Platform/foundation/AtomicFile.h"

#include <QtCore/QFile>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellora {

namespace {

std::string keyOf(ProfileFile::CodingKeys::Case key)
{
    return ProfileFile::CodingKeys(key).rawValue().toStdString();
}

// A reason of the system's, with the file it is about.
ProfileFileError aboutFile(const QString& path, const std::string& reason)
{
    return ProfileFileError(path.toStdString() + ": " + reason);
}

// Why the file's contents are no profile file, in the words the import alert
// shows: "The file is not a profile file: it has no description."
ProfileFileError notAProfileFile(const corvane::DecodingError& error)
{
    const bool atRoot = error.codingPath().empty();
    const std::string where = atRoot ? "it" : corvane::describeCodingPath(error.codingPath());
    std::string reason;
    if (error.kind() == corvane::DecodingError::Kind::keyNotFound) {
        reason = where + " has no " + error.missingKey() + ".";
    } else if (atRoot) {
        reason = error.debugDescription();
        if (!reason.empty())
            reason.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(reason.front())));
    } else {
        reason = where + ": " + error.debugDescription();
    }
    return ProfileFileError("The file is not a profile file: " + reason);
}

std::string boundMegabytes()
{
    return std::to_string(ProfileFile::maximumSize / (1024 * 1024));
}

ProfileFileError tooLarge()
{
    return ProfileFileError("The file is larger than " + boundMegabytes() + " MB; a file of profiles is much smaller.");
}

} // namespace

ProfileFile ProfileFile::read(const QString& path)
{
    // Opened without waiting for a writer, so a named pipe or a device cannot
    // hold the reader; then only a regular file is read.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        throw aboutFile(path, std::strerror(errno));
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw ProfileFileError("The item is not a file.");
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw aboutFile(path, file.errorString().toStdString());
    }
    if (file.size() > maximumSize)
        throw tooLarge();
    const QByteArray data = file.read(maximumSize + 1);
    if (file.error() != QFileDevice::NoError)
        throw aboutFile(path, file.errorString().toStdString());
    // A file that grows while it is read is held to the same bound.
    if (data.size() > maximumSize)
        throw tooLarge();
    try {
        return decode(data);
    } catch (const corvane::DecodingError& error) {
        throw notAProfileFile(error);
    }
}

ProfileFile ProfileFile::decode(const QByteArray& data)
{
    const corvane::Json json = corvane::JSONDecoder::parse(data);
    const corvane::KeyedDecoder decoder(json);
    ProfileFile file;
    file.description = decoder.decode<QString>(keyOf(CodingKeys::description));
    for (auto& record : decoder.decode<std::vector<ProfileRecord>>(keyOf(CodingKeys::profiles)))
        file.profiles.push_back(std::make_shared<Profile>(std::move(record)));
    return file;
}

QByteArray ProfileFile::encodedData() const
{
    corvane::KeyedEncoder encoder;
    encoder.encode(keyOf(CodingKeys::description), description);
    encoder.encode(keyOf(CodingKeys::profiles), records(profiles));
    return corvane::JSONEncoder(corvane::JSONEncoder::prettyPrinted).serialize(std::move(encoder).json());
}

void ProfileFile::write(const QString& path) const
{
    const QByteArray data = encodedData();
    // A file that no import would take back is not written.
    if (data.size() > maximumSize) {
        char size[32];
        std::snprintf(size, sizeof size, "%.1f", static_cast<double>(data.size()) / (1024 * 1024));
        throw ProfileFileError(std::string("The profiles take ") + size + " MB, more than the " + boundMegabytes()
            + " MB a file of profiles may hold: such a file could not be imported.");
    }
    // Meant to be shared: readable by others as the umask allows, as any new file.
    const mode_t sharedMode = 0666;
    if (const auto failure = platform::AtomicFile::write(QFile::encodeName(path).toStdString(),
            std::string_view(data.constData(), static_cast<std::size_t>(data.size())), sharedMode))
        throw aboutFile(path, *failure);
}

} // namespace vellora
