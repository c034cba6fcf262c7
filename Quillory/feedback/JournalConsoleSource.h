#pragma once

#include "Quillory/feedback/ConsoleSource.h"

#include <cstddef>

namespace quillory {

// Messages of the systemd journal whose syslog identifier is ours and that
// this user wrote; nothing when there is no journal.
class JournalConsoleSource : public ConsoleSource {
public:
    // At most this many entries are read, however many match.
    static constexpr std::size_t entryLimit = 10000;

    std::vector<ConsoleMessage> messages(const QDateTime& since, const QString& identifier) override;
};

} // namespace quillory
