#pragma once

#include "Quillory/feedback/ConsoleSource.h"

#include <QtCore/QString>

#include <cstddef>
#include <utility>

namespace quillory {

// Messages of the systemd journal whose syslog identifier is ours and that
// this user wrote; nothing when there is no journal. The journal is read from
// the newest entry back, so a long session keeps its latest messages.
class JournalConsoleSource : public ConsoleSource {
public:
    // At most this many entries are read, the newest, however many match.
    static constexpr std::size_t entryLimit = 10000;

    // Reads the default journal, or the journal of the namespace `space`.
    explicit JournalConsoleSource(QString space = {}) : journalNamespace(std::move(space)) {}

    // Oldest first.
    std::vector<ConsoleMessage> messages(const QDateTime& since, const QString& identifier) override;

private:
    QString journalNamespace;
};

} // namespace quillory
