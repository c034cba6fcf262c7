/*
 * Writes a diagnostic line to a standard stream and, once a journal writer is set up, sends it to
 * the journal too. Both functions hold the same mutex, so the writer cannot be replaced while a
 * line goes through it.
 */
#include "Platform/foundation/Diagnostics.h"

#include "Platform/foundation/JournalWriter.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace platform {

namespace {

std::mutex writing;

// Where diagnostics go besides their stream; guarded by `writing`.
struct JournalReporting {
    std::string identifier;
    std::unique_ptr<JournalWriter> writer;
};

// Built at the first call; callers hold `writing` for as long as they use the result.
JournalReporting& journalReporting()
{
    static JournalReporting reporting;
    return reporting;
}

} // namespace

void reportDiagnostic(DiagnosticStream stream, std::string_view line)
{
    std::string text(line);
    text.push_back('\n');
    std::FILE* file = stream == DiagnosticStream::standardOutput ? stdout : stderr;
    const std::lock_guard lock(writing);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
    if (const JournalReporting& journal = journalReporting(); journal.writer)
        journal.writer->send(journal.identifier, line,
            stream == DiagnosticStream::standardError ? JournalWriter::warningPriority : JournalWriter::informationPriority);
}

void reportDiagnosticsToJournal(const std::string& identifier, const std::string& journalNamespace)
{
    const std::lock_guard lock(writing);
    JournalReporting& journal = journalReporting();
    journal.identifier = identifier;
    // The null writer is what reportDiagnostic() tests to skip the journal. Assigning also
    // destroys the previous writer, which closes its socket.
    journal.writer = identifier.empty() ? nullptr : std::make_unique<JournalWriter>(journalNamespace);
}

} // namespace platform
