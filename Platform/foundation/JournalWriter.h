#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes entries to the systemd journal over its native datagram socket: the
// system's journal, or the journal of a namespace of its own. An entry no
// journal listens for is dropped; one larger than a datagram goes in a sealed
// memory file, as the journal's protocol allows. Any thread may send.
class JournalWriter {
public:
    // Syslog levels.
    static constexpr int warningPriority = 4;
    static constexpr int informationPriority = 6;

    // What sending does while the journal's queue is full: the application's
    // diagnostics never wait (the entry is dropped); a test that writes many
    // entries waits for each.
    enum class WhenFull { drop, wait };

    explicit JournalWriter(const std::string& journalNamespace = {}, WhenFull whenFull = WhenFull::drop);
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // One entry of `identifier` (its syslog identifier); false when the journal did not take it.
    bool send(std::string_view identifier, std::string_view message, int priority) const;

private:
    std::string socketPath;
    int socketDescriptor = -1;
    int sendFlags;
};

} // namespace platform
