/*
 * Collects this user's messages under one syslog identifier from the local systemd journal.
 * messages() opens the journal, narrows it with matches, walks from the newest entry back to the
 * start date or the entry limit, and turns the result round. A failure while opening or
 * positioning gives an empty list, not an error.
 */
#include "Quillory/feedback/JournalConsoleSource.h"

#include <systemd/sd-journal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace quillory {

namespace {

std::optional<QString> field(sd_journal* journal, const char* name)
{
    // The journal lends this memory only until a later read, so it is copied into a QByteArray
    // below.
    const void* data = nullptr;
    size_t length = 0;
    if (sd_journal_get_data(journal, name, &data, &length) < 0)
        return std::nullopt;
    // The data reads "NAME=value".
    const QByteArray entry(static_cast<const char*>(data), static_cast<qsizetype>(length));
    // Only the first "=" separates: "MESSAGE=a=b" gives "a=b".
    const qsizetype separator = entry.indexOf('=');
    if (separator < 0)
        return std::nullopt;
    return QString::fromUtf8(entry.mid(separator + 1));
}

} // namespace

std::vector<ConsoleMessage> JournalConsoleSource::messages(const QDateTime& since, const QString& identifier)
{
    std::vector<ConsoleMessage> found;
    if (identifier.isEmpty())
        return found;
    sd_journal* opened = nullptr;
    const QByteArray space = journalNamespace.toUtf8();
    if (sd_journal_open_namespace(&opened, space.isEmpty() ? nullptr : space.constData(), SD_JOURNAL_LOCAL_ONLY) < 0)
        return found;
    // Closes the journal on each return from here on.
    const std::unique_ptr<sd_journal, decltype(&sd_journal_close)> journal(opened, &sd_journal_close);

    // Ours only: our identifier, written by this user (matches on different
    // fields must all hold).
    const QByteArray matches[] = {"SYSLOG_IDENTIFIER=" + identifier.toUtf8(), "_UID=" + QByteArray::number(::getuid())};
    for (const QByteArray& match : matches) {
        if (sd_journal_add_match(journal.get(), match.constData(), static_cast<size_t>(match.size())) < 0)
            return found;
    }
    // Journal times are unsigned microseconds, so a date before 1970 is raised to 0 first; cast as
    // it is, it would become a huge start time that excludes everything.
    const auto sinceMicroseconds = static_cast<std::uint64_t>(std::max<qint64>(0, since.toMSecsSinceEpoch())) * 1000;
    if (sd_journal_seek_tail(journal.get()) < 0)
        return found;
    // The tail lies after the last entry, so the first step back lands on the newest one.
    while (found.size() < entryLimit && sd_journal_previous(journal.get()) > 0) {
        std::uint64_t microseconds = 0;
        ConsoleMessage message;
        if (sd_journal_get_realtime_usec(journal.get(), &microseconds) >= 0) {
            // Entries come newest first, so the first one that is too old ends the walk.
            if (microseconds < sinceMicroseconds)
                break;
            message.time = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(microseconds / 1000));
        }
        message.sender = field(journal.get(), "SYSLOG_IDENTIFIER");
        message.message = field(journal.get(), "MESSAGE");
        found.push_back(std::move(message));
    }
    std::reverse(found.begin(), found.end());
    return found;
}

} // namespace quillory
