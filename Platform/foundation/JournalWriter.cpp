/*
 * Sends log entries to a systemd journal socket, using its native datagram protocol. The
 * constructor picks the socket path and opens an unconnected socket; send() builds the entry field
 * by field and sends it as one datagram. When the system finds that too large, the same bytes go
 * into a sealed memory file and its descriptor is sent instead. Failures come back as false, with
 * nothing thrown for them here.
 */
#include "Platform/foundation/JournalWriter.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// One field of an entry. A value with a line break goes with its length
// before it (64 bits, little-endian), as the journal's protocol asks.
void appendField(std::string& entry, std::string_view name, std::string_view value)
{
    entry.append(name);
    // Without a line break the field is plain "NAME=value". Otherwise the name ends with a line
    // break and the length tells where the value ends, since a line break no longer can.
    if (value.find('\n') == std::string_view::npos) {
        entry.push_back('=');
    } else {
        entry.push_back('\n');
        auto length = static_cast<std::uint64_t>(value.size());
        // Lowest byte first, whatever the machine's own byte order: a length of 300 gives 0x2c,
        // 0x01 and six zero bytes.
        for (int byte = 0; byte < 8; ++byte, length >>= 8)
            entry.push_back(static_cast<char>(length & 0xff));
    }
    entry.append(value);
    entry.push_back('\n');
}

// An entry too large for one datagram goes as the journal's protocol allows:
// in a sealed memory file whose descriptor is the datagram's only content.
bool sendSealed(int socketDescriptor, const sockaddr_un& address, const std::string& entry, int flags)
{
    const int file = ::memfd_create("journal-entry", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (file < 0)
        return false;
    std::size_t written = 0;
    while (written < entry.size()) {
        const ssize_t result = ::write(file, entry.data() + written, entry.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        // A result of zero counts as a failure too, so the loop cannot spin without progress.
        if (result <= 0) {
            ::close(file);
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    // The seals come after the last write, as they forbid any further change of size or content;
    // the last one forbids changing the seals themselves.
    if (::fcntl(file, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
        ::close(file);
        return false;
    }
    // Room for one control message holding one descriptor, aligned because it is accessed through
    // a cmsghdr pointer.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_name = const_cast<sockaddr_un*>(&address);
    message.msg_namelen = sizeof(address);
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    cmsghdr* rights = CMSG_FIRSTHDR(&message);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(rights), &file, sizeof(int));
    // The message has no data of its own. Once it is sent, the kernel holds its own reference to
    // the file, so closing ours does not take it from the receiver.
    const bool sent = ::sendmsg(socketDescriptor, &message, flags) >= 0;
    ::close(file);
    return sent;
}

} // namespace

// A socket that cannot be made leaves a negative descriptor, and send() then gives false.
// MSG_NOSIGNAL keeps a broken socket from raising SIGPIPE; with `drop`, a full queue makes the
// send fail at once instead of waiting.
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
    // The path must leave room in sun_path for its terminating zero, which the copy below
    // includes; a long namespace name can exceed that.
    if (socketDescriptor < 0 || socketPath.size() >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    std::string entry;
    appendField(entry, "PRIORITY", std::to_string(priority));
    appendField(entry, "SYSLOG_IDENTIFIER", identifier);
    appendField(entry, "MESSAGE", message);
    // The address goes with every datagram, so no connection has to be kept or renewed between
    // entries.
    const ssize_t sent = ::sendto(socketDescriptor, entry.data(), entry.size(), sendFlags,
        reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    if (sent < 0 && errno == EMSGSIZE)
        return sendSealed(socketDescriptor, address, entry, sendFlags);
    return sent == static_cast<ssize_t>(entry.size());
}

} // namespace platform
