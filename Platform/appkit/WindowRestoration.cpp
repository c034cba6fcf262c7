/*
 * Saves the state of registered windows as JSON files and lists those files again at launch. A
 * change goes from invalidate() through a single-shot timer to savePending(), and write() then
 * asks the window's provider on the calling thread and leaves making, dumping and storing the JSON
 * to a pool of one thread. Removing or setting aside a window's file goes through the same pool,
 * so it cannot overtake a write queued earlier, while savedWindows() reads and renames on the
 * calling thread. The registrations and the pending list stay on the calling thread: a job gets
 * copies, and a failure comes back as a queued call.
 */
#include "Platform/appkit/WindowRestoration.h"

#include "Platform/foundation/AtomicFile.h"
#include "Platform/foundation/JsonParser.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace {

const QString fileSuffix = QStringLiteral(".json");

// Nothing when the state is on disk; else the system's reason, and the file keeps what it held.
std::optional<std::string> writeFile(const QString& folder, const QString& path, const std::string& contents)
{
    // Done for every save, so a folder removed while the application runs is made again. A folder
    // that already exists is no error here.
    std::error_code error;
    std::filesystem::create_directories(folder.toStdString(), error);
    if (error)
        return error.message();
    // Owner only: 0700 for the folder and 0600 for the file. It is asked for on each write, so it
    // also applies to a folder that was there before.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return AtomicFile::write(path.toStdString(), contents, 0600);
}

// What a saved file holds: a state, nothing readable, or content that is no state.
struct ReadState {
    std::optional<WindowRestoration::State> state;
    bool damaged = false;
};

// A file that cannot be opened is not called damaged: it gives no state and stays where it is, so
// a later launch can try it again.
ReadState readState(const QFileInfo& info)
{
    if (info.size() > WindowRestoration::maximumFileSize)
        return {std::nullopt, true};
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    try {
        // Asks for one byte more than allowed, because the file may have grown since its size was
        // taken: 67108864 bytes still pass, 67108865 make it damaged.
        const QByteArray data = file.read(WindowRestoration::maximumFileSize + 1);
        if (data.size() > WindowRestoration::maximumFileSize)
            return {std::nullopt, true};
        auto state = JsonParser::parse(std::string_view(data.constData(), static_cast<std::size_t>(data.size())),
                                       WindowRestoration::maximumValueCount);
        // Text such as `[1]` or `7` is valid JSON and parses, but a state has to be an object.
        if (!state.is_object())
            return {std::nullopt, true};
        return {std::move(state), false};
    } catch (...) {
        // No JSON, nested too deeply, too many values, or memory ran out:
        // whatever the file holds, it is no state to come back.
        return {std::nullopt, true};
    }
}

// Keeps a damaged file for a look, where no later launch reads it again.
void setAsideFile(const QString& path)
{
    const QString kept = path + QLatin1String(WindowRestoration::setAsideSuffix);
    // QFile::rename does not overwrite, so an earlier copy has to go first; only the latest
    // damaged file of a window is kept.
    QFile::remove(kept);
    QFile::rename(path, kept);
}

} // namespace

WindowRestoration::WindowRestoration(QString folder, std::chrono::milliseconds saveDelay, QObject* parent)
    : QObject(parent), stateFolder(std::move(folder)), writer(std::make_unique<QThreadPool>())
{
    writer->setMaxThreadCount(1);
    saveTimer.setSingleShot(true);
    saveTimer.setInterval(saveDelay);
    connect(&saveTimer, &QTimer::timeout, this, &WindowRestoration::savePending);
}

WindowRestoration::~WindowRestoration()
{
    // Queues the changes still waiting for the timer, unlike saveAll(), which writes every
    // registration. The wait has to follow, since the queued jobs use `this`.
    savePending();
    writer->waitForDone();
}

QString WindowRestoration::defaultFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::home().filePath(QStringLiteral(".local/state"));
    return QDir(base).filePath(QStringLiteral("vellora/windows"));
}

bool WindowRestoration::isValidIdentifier(const QString& identifier)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    return allowed.match(identifier).hasMatch();
}

std::vector<WindowRestoration::SavedWindow> WindowRestoration::savedWindows()
{
    std::vector<SavedWindow> windows;
    const QDir directory(stateFolder);
    const auto entries = directory.entryInfoList({QLatin1Char('*') + fileSuffix}, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // "main.json" loses its last 5 characters and gives "main". A name that is no valid
        // identifier is skipped and its file left alone; "main.json.damaged" does not match the
        // "*.json" filter at all.
        const QString identifier = entry.fileName().chopped(fileSuffix.size());
        if (!isValidIdentifier(identifier) || entry.isSymLink())
            continue;
        ReadState read = readState(entry);
        if (read.damaged)
            setAsideFile(entry.filePath());
        windows.push_back({identifier, std::move(read.state)});
    }
    return windows;
}

bool WindowRestoration::registerWindow(const QString& identifier, QObject* owner, StateProvider provider)
{
    if (!isValidIdentifier(identifier) || !owner || !provider)
        return false;
    registrations.insert(identifier, {owner, std::move(provider)});
    // A later registration of the same identifier by another owner stays.
    connect(owner, &QObject::destroyed, this, [this, identifier] {
        // Qt clears a QPointer before it emits destroyed, so a null owner here means that the
        // entry still belongs to the object going away.
        const auto found = registrations.constFind(identifier);
        if (found != registrations.cend() && found->owner.isNull()) {
            registrations.remove(identifier);
            pending.removeAll(identifier);
        }
    });
    return true;
}

void WindowRestoration::invalidate(const QString& identifier)
{
    if (!registrations.contains(identifier))
        return;
    if (!pending.contains(identifier))
        pending.append(identifier);
    // A running timer is not restarted, so steady changes cannot put the save off: with a delay of
    // 1000 ms, changes at 0, 400 and 900 ms are written together at about 1000 ms.
    if (!saveTimer.isActive())
        saveTimer.start();
}

void WindowRestoration::saveAll()
{
    saveTimer.stop();
    // The loop below covers the pending windows too; left in the list, they would be written a
    // second time.
    pending.clear();
    for (auto entry = registrations.cbegin(); entry != registrations.cend(); ++entry)
        write(entry.key());
    waitForWrites();
}

void WindowRestoration::waitForWrites()
{
    writer->waitForDone();
}

void WindowRestoration::forget(const QString& identifier)
{
    unregister(identifier, [](const QString& path) { QFile::remove(path); });
}

void WindowRestoration::setAside(const QString& identifier)
{
    unregister(identifier, setAsideFile);
}

void WindowRestoration::unregister(const QString& identifier, void (*fileStep)(const QString& path))
{
    // With the registration gone no new write is queued, and the job below runs after those
    // already queued, so an earlier save cannot bring the file back.
    registrations.remove(identifier);
    pending.removeAll(identifier);
    // The identifier becomes part of a path, so one like "../x" must not get as far as the file
    // step.
    if (!isValidIdentifier(identifier))
        return;
    writer->start([path = filePath(identifier), fileStep] { fileStep(path); });
}

void WindowRestoration::savePending()
{
    saveTimer.stop();
    // Emptied before any provider runs: an invalidate() made by a provider then goes into a fresh
    // list and starts the timer again, instead of changing the list being walked.
    const QStringList identifiers = std::exchange(pending, {});
    for (const QString& identifier : identifiers)
        write(identifier);
}

void WindowRestoration::write(const QString& identifier)
{
    const auto registration = registrations.constFind(identifier);
    if (registration == registrations.cend() || registration->owner.isNull())
        return;
    // Taken on the main thread, where the window lives; made, turned into text and written off it.
    writer->start([this, identifier, folder = stateFolder, path = filePath(identifier), makeState = registration->provider()] {
        std::optional<std::string> failure;
        try {
            // Text that is not valid UTF-8 is replaced rather than losing the whole window.
            failure = writeFile(folder, path, makeState().dump(-1, ' ', false, State::error_handler_t::replace));
        } catch (const std::exception& error) {
            failure = error.what();
        }
        if (failure) {
            // Queued, so the signal is emitted on this object's thread and not on the writer's.
            // The destructor waits for the jobs, so `this` is still alive here.
            QMetaObject::invokeMethod(this, [this, identifier, reason = QString::fromStdString(*failure)] {
                Q_EMIT stateNotWritten(identifier, reason);
            }, Qt::QueuedConnection);
        }
    });
}

QString WindowRestoration::filePath(const QString& identifier) const
{
    return QDir(stateFolder).filePath(identifier + fileSuffix);
}

} // namespace platform
