#pragma once

#include "Platform/foundation/JournalWriter.h"

#include <QtCore/QProcess>
#include <QtCore/QString>

#include <filesystem>
#include <memory>

namespace quillory_testing {

// A journal daemon of the test's own, in a journal namespace of its own, so a
// test can write as many entries as it likes without touching the machine's
// journal. It needs root and the daemon; available() says whether it runs.
// Its files are removed when it goes.
class PrivateJournal {
public:
    PrivateJournal();
    ~PrivateJournal();
    PrivateJournal(const PrivateJournal&) = delete;
    PrivateJournal& operator=(const PrivateJournal&) = delete;

    bool available() const { return running; }
    const QString& name() const { return space; }
    // Writes one entry; false when it could not be sent.
    bool send(const QString& identifier, const QString& message) const;

private:
    QString space;
    QProcess daemon;
    std::filesystem::path socketPath;
    std::unique_ptr<platform::JournalWriter> writer;
    bool running = false;
};

} // namespace quillory_testing
