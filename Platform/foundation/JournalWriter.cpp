#include "Platform/foundation/JournalWriter.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// One field of an entry. A value with a line break goes with its length
// before it (64 bits, little-endian), as the journal's protocol asks.
void appendField(std::string& entry, std::string_view name, std::string_view value)
{
    entry.append(name);
    if (value.find('\n') == std::string_view::npos) {
        entry.push_back('=');
    } else {
        entry.push_back('\n');
        auto length = static_cast<std::uint64_t>(value.size());
        for (int byte = 0; byte < 8; ++byte, length >>= 8)
            entry.push_back(static_cast<char>(length & 0xff));
    }
    entry.append(value);
    entry.push_back('\n');
}

} // namespace

JournalWriter::JournalWriter(const std::string& journalNamespace, WhenFull whenFull)
    : socketPath(journalNamespace.empty() ? "/run/systemd/journal/socket" : "/run/systemd/journal." + journalNamespace + "/socket")
    , socketDescriptor(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    , sendFlags(MSG_NOSIGNAL | (whenFull == WhenFull::drop ? MSG_DONTWAIT : 0))
{
}

JournalWriter::~JournalWriter()
{
    if (socketDescriptor >= 0)
        ::close(socketDescriptor);
}

bool JournalWriter::send(std::string_view identifier, std::string_view message, int priority) const
{
    sockaddr_un address{};
    if (socketDescriptor < 0 || socketPath.size() >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    std::string entry;
    appendField(entry, "PRIORITY", std::to_string(priority));
    appendField(entry, "SYSLOG_IDENTIFIER", identifier);
    appendField(entry, "MESSAGE", message);
    const ssize_t sent = ::sendto(socketDescriptor, entry.data(), entry.size(), sendFlags,
        reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    return sent == static_cast<ssize_t>(entry.size());
}

} // namespace platform
