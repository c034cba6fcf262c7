/*
 * Runs a dbus-daemon and, on request, a gnome-keyring-daemon as children of the test process. One
 * static Session owns their process ids and the temporary folder they work in. Starting the bus
 * exports its address to the environment, and starting the Secret Service reads it back from
 * there, so the bus must come first. Failures travel as text, with an empty text for success, and
 * are remembered rather than tried again.
 */
#include "testing/PrivateSessionBus.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>

#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vellora_testing {

namespace {

// `%1` becomes the session's "run" folder, in which the daemon creates its socket. The policy lets
// every peer own names, which test services need in order to claim theirs.
const char* busConfiguration = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Starts `arguments` with its standard input and output on the given
// descriptors (-1: /dev/null); gives its process id or -1.
pid_t spawn(const std::vector<std::string>& arguments, int input, int output, const std::vector<std::string>& extraEnvironment)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 does not inherit close-on-exec. The child therefore keeps the pipe as
    // its standard stream while the original descriptors close on exec.
    if (input >= 0)
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The extra entries go first because a lookup from the front, as in glibc's getenv, takes the
    // first match: a HOME given here wins over the inherited one.
    std::vector<std::string> environment = extraEnvironment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.emplace_back(*entry);
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // These pointers borrow the strings' own storage, so `environment` must be complete by now:
    // growing it later could move the strings and leave the pointers dangling.
    std::vector<char*> envp;
    for (const auto& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    pid_t process = -1;
    // posix_spawnp returns an error number and may leave `process` unspecified on failure, hence
    // the explicit -1.
    if (posix_spawnp(&process, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        process = -1;
    posix_spawn_file_actions_destroy(&actions);
    return process;
}

class Session {
public:
    // Called in the body, not as the initializer of `busFailure`: that member is declared first,
    // and startBus needs `folder` and `processes` already built.
    Session() { busFailure = startBus(); }
    ~Session()
    {
        // Waiting reaps each child and makes sure it has ended before `folder`, destroyed after
        // this body, removes the files it was using.
        for (const pid_t process : processes) {
            ::kill(process, SIGTERM);
            ::waitpid(process, nullptr, 0);
        }
    }
    // Empty when the bus is ready, else what failed.
    std::string busFailure;

    // Starts the Secret Service the first time it is asked for.
    const std::string& secretServiceFailure()
    {
        if (!secretServiceStarted) {
            // Set before the attempt, so a failure is kept and returned to later callers without
            // another start. A bus that failed is reported as the reason here too.
            secretServiceStarted = true;
            secretServiceStartFailure = busFailure.empty() ? startSecretService() : busFailure;
        }
        return secretServiceStartFailure;
    }

private:
    std::string startBus()
    {
        if (!folder.isValid())
            return "no temporary folder";
        const QDir root(folder.path());
        root.mkpath("run");
        root.mkpath("home");
        root.mkpath("data");
        QFile::setPermissions(root.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile configuration(root.filePath("bus.conf"));
        if (!configuration.open(QIODevice::WriteOnly))
            return "cannot write the bus configuration";
        configuration.write(QString::fromUtf8(busConfiguration).arg(root.filePath("run")).toUtf8());
        configuration.close();

        int addressPipe[2];
        // Close-on-exec keeps stray copies of the pipe out of the children; a copy of the write
        // end left open would prevent the reader from seeing the end of the data.
        if (::pipe2(addressPipe, O_CLOEXEC) != 0)
            return "no pipe";
        // The daemon prints its address on descriptor 1, which is the write end of the pipe.
        const pid_t bus = spawn({"dbus-daemon", "--config-file=" + configuration.fileName().toStdString(), "--nofork", "--print-address=1"},
            -1, addressPipe[1], {});
        ::close(addressPipe[1]);
        if (bus < 0) {
            ::close(addressPipe[0]);
            return "cannot start dbus-daemon";
        }
        // Recorded before the address is read, so the destructor stops the daemon even when the
        // steps below fail.
        processes.push_back(bus);
        std::string address;
        char character = 0;
        // Blocks until the daemon has printed its line. This process has closed its own write end,
        // so a daemon that exits early ends the loop instead of hanging it.
        while (::read(addressPipe[0], &character, 1) == 1 && character != '\n')
            address.push_back(character);
        ::close(addressPipe[0]);
        if (address.empty())
            return "dbus-daemon gave no address";
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        return "";
    }

    std::string startSecretService()
    {
        const QDir root(folder.path());
        const std::string address = qgetenv("DBUS_SESSION_BUS_ADDRESS").toStdString();
        int passwordPipe[2];
        if (::pipe2(passwordPipe, O_CLOEXEC) != 0)
            return "no pipe";
        // The daemon reads the password from its standard input up to the end of the data, so the
        // write end must be closed after writing. HOME and the XDG folders point into the
        // temporary folder, which keeps the user's own keyrings out of it.
        const pid_t keyring = spawn({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"}, passwordPipe[0], -1,
            {"HOME=" + root.filePath("home").toStdString(), "XDG_DATA_HOME=" + root.filePath("data").toStdString(),
             "XDG_RUNTIME_DIR=" + root.filePath("run").toStdString()});
        ::close(passwordPipe[0]);
        if (keyring < 0) {
            ::close(passwordPipe[1]);
            return "cannot start gnome-keyring-daemon";
        }
        processes.push_back(keyring);
        const char password[] = "vellora-test";
        // The size of the array counts the terminating zero, so 13 - 1 = 12 bytes are sent.
        const bool written = ::write(passwordPipe[1], password, sizeof password - 1) == static_cast<ssize_t>(sizeof password - 1);
        ::close(passwordPipe[1]);
        if (!written)
            return "cannot unlock the keyring";
        // A connection of its own, so the process's session-bus connection is
        // made later, by the code under test.
        const QString probeName = QStringLiteral("vellora-secret-service-probe");
        // Up to 100 tries with 50 ms between them, so about five seconds of sleeping before giving
        // up.
        for (int attempt = 0; attempt < 100; ++attempt) {
            bool registered = false;
            {
                // The inner scope destroys `probe` before disconnectFromBus, because a connection
                // closes only once its last reference is gone. The connected check comes first
                // since interface() is null without a connection.
                const auto probe = QDBusConnection::connectToBus(QString::fromStdString(address), probeName);
                registered = probe.isConnected() && probe.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
            }
            QDBusConnection::disconnectFromBus(probeName);
            if (registered)
                return "";
            QThread::msleep(50);
        }
        return "gnome-keyring-daemon did not register the Secret Service";
    }

    QTemporaryDir folder;
    std::vector<pid_t> processes;
    bool secretServiceStarted = false;
    std::string secretServiceStartFailure;
};

} // namespace

// The static is built once, on the first call, and destroyed at normal process exit. A first call
// without the Secret Service does not rule it out: a later call can still start it on the same
// bus.
std::string startPrivateSessionBus(bool withSecretService)
{
    static Session session;
    return withSecretService ? session.secretServiceFailure() : session.busFailure;
}

} // namespace vellora_testing
