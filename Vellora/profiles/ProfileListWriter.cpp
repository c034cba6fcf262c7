/*
 * Queues lists of profile records and has one pool task per writer encode them and write them to
 * the user defaults. The queue state is shared by the callers and the task under one mutex, and
 * the task holds its own reference to it, so it can finish after the writer is gone. Before a
 * store, an earlier list that did not decode is copied to a file; if that copy fails, the store is
 * skipped and the failure reported. Outcomes go back through the main thread.
 */
#include "Vellora/profiles/ProfileListWriter.h"

#include "Corvane/foundation/coding/JSONEncoder.h"
#include "Platform/foundation/AtomicFile.h"
#include "Platform/foundation/MainThread.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QThreadPool>

#include <mutex>
#include <stdexcept>
#include <utility>

namespace vellora {

namespace {

// The sizes are compared first, so a copy of another length is ruled out without reading it. A
// file that cannot be opened counts as different.
bool holds(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.size() == contents.size() && file.open(QIODevice::ReadOnly) && file.readAll() == contents;
}

} // namespace

struct ProfileListWriter::Queue {
    std::mutex mutex;
    // Absent when nothing waits; an empty list is stored like any other.
    std::optional<std::vector<ProfileRecord>> waitingList;
    std::vector<Completion> waitingCompletions;
    // True from the scheduling of the task until it finds nothing waiting. Both changes are made
    // under the mutex, so a new list is either seen by the running task or starts another one.
    bool isWriting = false;
    std::optional<QByteArray> unkeptStoredList;
};

const std::string& ProfileListWriter::userDefaultsKey()
{
    static const std::string key = "Profiles";
    return key;
}

ProfileListWriter::ProfileListWriter() : queue(std::make_shared<Queue>()) {}

void ProfileListWriter::write(std::vector<ProfileRecord> records, Completion completion)
{
    std::lock_guard lock(queue->mutex);
    // Replaces a list that still waits, but that list's completion stays: A, B and C handed over
    // during a write lead to one write of C and three completions called with its outcome.
    queue->waitingList = std::move(records);
    queue->waitingCompletions.push_back(std::move(completion));
    if (queue->isWriting)
        return;
    queue->isWriting = true;
    platform::workPool().start([queue = queue] { writeWaitingLists(queue); });
}

void ProfileListWriter::keepBeforeWriting(QByteArray storedList)
{
    std::lock_guard lock(queue->mutex);
    queue->unkeptStoredList = std::move(storedList);
}

void ProfileListWriter::writeWaitingLists(const std::shared_ptr<Queue>& queue)
{
    for (;;) {
        std::vector<ProfileRecord> records;
        std::vector<Completion> completions;
        std::optional<QByteArray> unkept;
        {
            std::lock_guard lock(queue->mutex);
            if (!queue->waitingList) {
                queue->isWriting = false;
                return;
            }
            records = std::move(*queue->waitingList);
            queue->waitingList.reset();
            completions = std::exchange(queue->waitingCompletions, {});
            // Copied, not moved: it must stay in the queue if setting it aside fails, so that the
            // next write tries again.
            unkept = queue->unkeptStoredList;
        }
        Outcome outcome;
        try {
            // Nothing is stored over a list that could not be read until it is kept.
            if (unkept) {
                try {
                    outcome.setAsideFile = setAside(*unkept);
                } catch (const std::exception& failure) {
                    throw std::runtime_error(std::string("Some stored profiles could not be read, and the list as it was could not be set aside (")
                        + failure.what() + "): it stays stored as it was until it can be.");
                }
                std::lock_guard lock(queue->mutex);
                queue->unkeptStoredList.reset();
            }
            // Encoding and file work happen outside the lock, so a caller of write waits only for
            // the short exchange above.
            store(records);
        } catch (const std::exception& failure) {
            // The path of a copy made above stays in the outcome, so both the copy and the failure
            // can be told.
            outcome.failure = failure.what();
        }
        platform::MainThread::async([completions = std::move(completions), outcome] {
            for (const auto& completion : completions) {
                if (completion)
                    completion(outcome);
            }
        });
    }
}

void ProfileListWriter::store(const std::vector<ProfileRecord>& records)
{
    const QByteArray data = corvane::JSONEncoder(corvane::JSONEncoder::prettyPrinted).encode(records);
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setObject(userDefaultsKey(), platform::PropertyListValue(data));
    // Written now rather than by the defaults' background writer, so that a
    // list that does not reach the disk (a full disk) is told to the user;
    // the settings file then keeps what it held.
    if (const auto failure = defaults.saveNow())
        throw std::runtime_error(*failure);
}

QString ProfileListWriter::setAside(const QByteArray& storedList)
{
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vellora"));
    // A list that stays stored (its settings file cannot be rewritten) is found
    // again at every start: the copy of an earlier start keeps it already.
    for (const QString& name : folder.entryList({QStringLiteral("Profiles *.json")}, QDir::Files, QDir::Name)) {
        if (holds(folder.filePath(name), storedList))
            return folder.filePath(name);
    }
    if (!folder.mkpath(QStringLiteral(".")))
        throw std::runtime_error("cannot make the folder " + folder.path().toStdString());
    const QString stem = QStringLiteral("Profiles ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    QString path = folder.filePath(stem + QStringLiteral(".json"));
    // Copies made within the same second share the stem, so the second one gets " 2" before the
    // extension, the third " 3".
    for (int attempt = 2; QFileInfo::exists(path); ++attempt)
        path = folder.filePath(stem + QStringLiteral(" %1.json").arg(attempt));
    if (const auto failure = platform::AtomicFile::write(path.toStdString(), std::string_view(storedList.constData(), static_cast<std::size_t>(storedList.size()))))
        throw std::runtime_error(*failure);
    return path;
}

} // namespace vellora
