#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <filesystem>

namespace platform {

// Keeps one running instance of the application per user session: the
// instance that owns the application's name on the session bus is the
// running one; a later launch hands its files and folders to it and exits,
// so two processes never write the same settings and window files.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        // This process owns the name: later launches' files arrive through openURLsRequested.
        running,
        // Another process owns the name and has taken the files: this one exits.
        forwarded,
        // Another process owns the name but did not take the files in time.
        forwardingFailed,
        // No session bus to ask: this process runs on its own.
        withoutSessionBus,
    };

    static constexpr const char* defaultServiceName = "com.orvalent.vellora";
    static constexpr const char* objectPath = "/com/orvalent/vellora";
    static constexpr const char* interfaceName = "com.orvalent.vellora.Application";
    static constexpr int forwardTimeoutMs = 15000;
    // Files handed over at once beyond this are dropped.
    static constexpr int maximumForwardedURLs = 100000;

    // On the session bus, or on the open connection named `connectionName`.
    explicit SingleInstance(QString serviceName = QString::fromLatin1(defaultServiceName), const QString& connectionName = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Claims the name, or hands `urls` to the process that owns it. Asks the
    // bus and, when forwarding, waits for the running instance's answer: call
    // it at launch, before any window is shown.
    Claim claim(const QList<QUrl>& urls);
    // Gives the name up, so that a launch from now on runs as the instance of
    // its own while this one still ends; nothing when it was not claimed.
    void release();

    // The files and folders named by command-line arguments (the first one,
    // the program, is skipped): paths, relative to `workingDirectory` or
    // absolute, and file: URLs. Arguments that start with '-' and URLs of
    // other schemes are left out.
    static QList<QUrl> urlsFromArguments(const QStringList& arguments, const QString& workingDirectory);
    // The command line as urlsFromArguments reads it: each argument as text,
    // but a path whose bytes are no UTF-8 (a folder from a Latin-1 disk) as the
    // text of its file URL, which keeps them; a relative one is taken from
    // `workingDirectory`.
    static QStringList commandLineArguments(int argc, const char* const* argv, const std::filesystem::path& workingDirectory);

Q_SIGNALS:
    // A later launch handed these local file URLs over (none when it named
    // no files: the application should come to the front).
    void openURLsRequested(const QList<QUrl>& urls);

private:
    class Endpoint;
    friend class Endpoint;

    void receive(const QStringList& uris);

    QString serviceName;
    QString connectionName;
    Endpoint* endpoint = nullptr;
    bool registered = false;
};

} // namespace platform
