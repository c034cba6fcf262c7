#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QThreadPool;

namespace platform {

// The restorable state of the application's windows: one JSON object per
// window, kept as "<identifier>.json" in one folder. A window registers with
// the function that takes its state and says when that state changed; the
// change is written a little later (changes in between are written
// together), and every registered window is written when the application
// quits. Writing replaces the file atomically on a background thread, so a
// file is always whole and the window never waits for the disk. A window the
// user closes is forgotten: its file goes and nothing more is written for it.
// At launch, every saved window is listed, each file read in time and memory
// linear in its size; a file that does not hold a state (not JSON, too large,
// nested too deeply or holding too many values) is set aside as
// "<identifier>.json.damaged", its window is listed without a state, and the
// window's next save writes a new file.
// Identifiers are letters, digits, '-' and '_' only. Main thread only.
class WindowRestoration : public QObject {
    Q_OBJECT

public:
    using State = nlohmann::ordered_json;
    // Makes a window's state on the writing thread from what its provider
    // took on the main thread, so that a window of many frames is never held
    // while its state is turned into JSON.
    using StateMaker = std::function<State()>;
    using StateProvider = std::function<StateMaker()>;

    struct SavedWindow {
        QString identifier;
        // Nothing when the file could not be read or holds no JSON object.
        std::optional<State> state;
    };

    static constexpr std::chrono::milliseconds defaultSaveDelay{1000};
    // A bigger file is not read.
    static constexpr qint64 maximumFileSize = 64 * 1024 * 1024;
    // A million frames and their settings hold fewer values; bounding them
    // bounds the memory a read takes, whatever a file of the largest size holds.
    static constexpr std::size_t maximumValueCount = 2'000'000;
    // Beside the saved files, under a name no listing reads.
    static constexpr const char* setAsideSuffix = ".damaged";

    // `folder` is made when the first file is written.
    explicit WindowRestoration(QString folder = defaultFolder(), std::chrono::milliseconds saveDelay = defaultSaveDelay, QObject* parent = nullptr);
    ~WindowRestoration() override;

    // "$XDG_STATE_HOME/vellora/windows", with ~/.local/state when XDG_STATE_HOME
    // is unset or not absolute.
    static QString defaultFolder();
    const QString& folder() const { return stateFolder; }

    // Every window saved in the folder, ordered by identifier; damaged files are set aside.
    std::vector<SavedWindow> savedWindows();

    // Registers the window `identifier` (replacing an earlier registration of
    // it); the registration ends when `owner` is destroyed, without writing.
    // False for an identifier that is not allowed.
    bool registerWindow(const QString& identifier, QObject* owner, StateProvider provider);
    static bool isValidIdentifier(const QString& identifier);

    // The window's state changed: it is written after the save delay.
    void invalidate(const QString& identifier);
    // Writes every registered window now and waits for the writes (at quit).
    void saveAll();
    // Waits until the writes asked for so far are on disk.
    void waitForWrites();
    // The user closed the window: it is unregistered and its file removed.
    void forget(const QString& identifier);
    // The window's file holds no state its window can use: it is
    // unregistered and its file set aside, as a damaged one is.
    void setAside(const QString& identifier);

Q_SIGNALS:
    // A save of the window did not reach the disk, for the system's `reason`;
    // its file keeps the state written last, and the next save tries again.
    void stateNotWritten(const QString& identifier, const QString& reason);

private:
    struct Registration {
        QPointer<QObject> owner;
        StateProvider provider;
    };

    void savePending();
    void write(const QString& identifier);
    // Ends the window's registration, then does `fileStep` to its file on the writing thread.
    void unregister(const QString& identifier, void (*fileStep)(const QString& path));
    QString filePath(const QString& identifier) const;

    QString stateFolder;
    QHash<QString, Registration> registrations;
    QStringList pending;
    QTimer saveTimer;
    // One thread, so the writes and removals of a file happen in the order asked.
    std::unique_ptr<QThreadPool> writer;
};

} // namespace platform
