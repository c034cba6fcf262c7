#pragma once

#include "Vellora/profiles/ProfileRecord.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vellora {

// Stores lists of profiles under "Profiles" in the standard user defaults on
// a pool thread, one write at a time, so that encoding and writing a large
// list never holds the main loop. A list handed over while a write runs waits
// for it; of the lists that wait, only the newest is written, and every one
// of their completions gets that write's outcome on the main thread. The
// writes run on the shared pool, so an ending application that lets its pool
// work end loses no list it handed over.
class ProfileListWriter {
public:
    struct Outcome {
        // Why the list is not stored; nothing when it is on disk.
        std::optional<std::string> failure;
        // Where a stored list that did not decode was copied before the write.
        std::optional<QString> setAsideFile;
    };
    using Completion = std::function<void(const Outcome&)>;

    // The user defaults key the list is stored under.
    static const std::string& userDefaultsKey();

    ProfileListWriter();

    // Main thread only.
    void write(std::vector<ProfileRecord> records, Completion completion);
    // A stored list that did not decode and could not be copied aside: no
    // later write stores over it before it is copied.
    void keepBeforeWriting(QByteArray storedList);

    // Encodes the list pretty-printed, stores it and writes the settings file
    // at once; throws the encoder's error or the reason the file could not be
    // written (the file is left as it was then). Any thread.
    static void store(const std::vector<ProfileRecord>& records);
    // Copies a stored list that did not decode to "Profiles <date>.json"
    // beside the settings files, so that no later save can lose it, unless a
    // copy with the same contents is there already; gives the copy's path.
    // Throws the reason when no copy could be written. Any thread.
    static QString setAside(const QByteArray& storedList);

private:
    struct Queue;
    static void writeWaitingLists(const std::shared_ptr<Queue>& queue);

    std::shared_ptr<Queue> queue;
};

} // namespace vellora
