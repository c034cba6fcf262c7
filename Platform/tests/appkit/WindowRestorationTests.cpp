/*
 * Saves window states as JSON files in a temporary folder, reads them back, and checks what is
 * left on disk. Most tests register a window with a provider, ask for a save by invalidate or
 * saveAll, and then look at the file. A provider works in two stages: the outer call is counted,
 * and the function it returns makes the state. A save asked for by invalidate waits for a delay,
 * so those tests run the event loop before they expect a file. Other tests write the files first
 * and check which ones savedWindows lists, with or without a state, and which it renames to end in
 * .damaged.
 */
#include "Platform/appkit/WindowRestoration.h"
#include "testing/EventLoop.h"
#include "testing/TemporaryFolder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtTest/QSignalSpy>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>

using platform::WindowRestoration;
using vellora_testing::processEventsUntil;
using State = WindowRestoration::State;

namespace {

using namespace std::chrono_literals;

// The WindowRestoration is a local of each test body and so is destroyed before these members.
// That is why the providers may capture `this` and why `window` can serve as an owner throughout.
class WindowRestorationTest : public testing::Test {
protected:
    // Only puts the path together; it creates neither of the two levels.
    QString folderPath() const { return QString::fromStdString((temporary.path() / "state" / "windows").string()); }
    QString filePath(const QString& identifier) const { return QDir(folderPath()).filePath(identifier + QStringLiteral(".json")); }

    static State read(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened gives an empty State, which differs from savedState, so the
        // comparison in the test fails.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // With exceptions turned off, malformed text gives a discarded value instead of throwing,
        // and the test fails at its comparison.
        return State::parse(file.readAll().toStdString(), nullptr, false);
    }

    // Registers `identifier` with a provider that counts its calls and gives `state`.
    void registerWindow(WindowRestoration& restoration, const QString& identifier, QObject* owner, const State& state)
    {
        ASSERT_TRUE(restoration.registerWindow(identifier, owner, [this, state] {
            // Counted in the outer call, so the number tells how many saves asked for a state,
            // even if making that state fails later.
            ++provided;
            return [this, state] {
                if (QThread::currentThread() == QCoreApplication::instance()->thread())
                    madeOnMainThread = true;
                return state;
            };
        }));
    }

    vellora_testing::TemporaryFolder temporary;
    QObject window;
    // A plain int, so the outer provider has to run on the thread that reads it.
    int provided = 0;
    // Atomic because the inner provider sets it from whatever thread makes the state, while the
    // test reads it on the main one. It is only ever set, so a single call on the main thread is
    // enough to show.
    std::atomic<bool> madeOnMainThread = false;
};

const State savedState = {{"Frames", {"file:///photos/IMG_1.JPG", "file:///photos/IMG_2.JPG"}}, {"Section", "speed"}};

} // namespace

TEST_F(WindowRestorationTest, ChangesAreWrittenTogetherAfterTheDelayAsOneWholePrivateFile)
{
    WindowRestoration restoration(folderPath(), 20ms);
    registerWindow(restoration, QStringLiteral("window-1"), &window, savedState);

    // Three changes within one delay have to end in a single save: `provided` is 1 below, not 3.
    for (int change = 0; change < 3; ++change)
        restoration.invalidate(QStringLiteral("window-1"));
    // An identifier without a provider has nothing to save; the folder listing below would show a
    // file made for it.
    restoration.invalidate(QStringLiteral("unregistered"));
    // The event loop has not run since the changes, so the delay cannot have ended in it. Waiting
    // for writes here shows that nothing was handed over early.
    restoration.waitForWrites();
    EXPECT_FALSE(QFileInfo::exists(filePath(QStringLiteral("window-1"))));

    // Each check first waits for writes already handed over, so the file is looked for after them
    // and not in the middle of one.
    ASSERT_TRUE(processEventsUntil([&] {
        restoration.waitForWrites();
        return QFileInfo::exists(filePath(QStringLiteral("window-1")));
    }));
    EXPECT_EQ(provided, 1);
    // Made off the main thread, so that a window of many frames never waits for it.
    EXPECT_FALSE(madeOnMainThread);
    EXPECT_EQ(read(filePath(QStringLiteral("window-1"))), savedState);
    // Only the file itself: the temporary it was written to has been renamed over it.
    EXPECT_EQ(QDir(folderPath()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("window-1.json")});
    // Neither the group nor others may read the file, since a state names the user's files.
    EXPECT_EQ(QFileInfo(filePath(QStringLiteral("window-1"))).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
}

TEST_F(WindowRestorationTest, EverySavedWindowIsListedAndADamagedFileIsSetAsideAndGivesNoStateUntilItsNextSave)
{
    temporary.write("state/windows/good.json", savedState.dump());
    // Cut short: neither the array nor the object is closed.
    const std::string damaged = R"({"Frames": ["file:///photos/IMG_1.JPG")";
    temporary.write("state/windows/damaged.json", damaged);
    // Valid JSON, but an array at the top where a state is an object.
    temporary.write("state/windows/list.json", "[1, 2]");
    // Well-formed, and deeper than any state: a few KB of what, megabytes long, once took gigabytes to parse.
    const int depth = 3000;
    temporary.write("state/windows/nested.json", R"({"Frames": )" + std::string(depth, '[') + std::string(depth, ']') + "}");
    // A whole state, then a NUL byte and garbage.
    temporary.write("state/windows/trailed.json", savedState.dump() + std::string("\0garbage", 8));
    // A name with a space, another ending and a symbolic link are all passed over: eight entries
    // are in the folder and five are listed.
    temporary.write("state/windows/bad name.json", "{}");
    temporary.write("state/windows/notes.txt", "{}");
    std::filesystem::create_symlink(temporary.path() / "state" / "windows" / "good.json", temporary.path() / "state" / "windows" / "linked.json");

    WindowRestoration restoration(folderPath(), 20ms);
    const auto saved = restoration.savedWindows();

    // Files without a usable state are listed too, in the order of their identifiers, so a caller
    // still learns that the window existed.
    ASSERT_EQ(saved.size(), 5U);
    EXPECT_EQ(saved[0].identifier, QStringLiteral("damaged"));
    EXPECT_FALSE(saved[0].state);
    EXPECT_EQ(saved[1].identifier, QStringLiteral("good"));
    EXPECT_EQ(saved[1].state, savedState);
    EXPECT_EQ(saved[2].identifier, QStringLiteral("list"));
    EXPECT_FALSE(saved[2].state);
    EXPECT_EQ(saved[3].identifier, QStringLiteral("nested"));
    EXPECT_FALSE(saved[3].state);
    EXPECT_EQ(saved[4].identifier, QStringLiteral("trailed"));
    EXPECT_FALSE(saved[4].state);

    // Kept for a look where no later launch reads them again.
    for (const char* name : {"damaged", "list", "nested", "trailed"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(QFileInfo::exists(filePath(QString::fromLatin1(name))));
        EXPECT_TRUE(QFileInfo::exists(filePath(QString::fromLatin1(name)) + QStringLiteral(".damaged")));
    }
    // Setting a file aside may change its name but not its content.
    QFile kept(filePath(QStringLiteral("damaged")) + QStringLiteral(".damaged"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll().toStdString(), damaged);
    // The other four now end in .damaged, so a second listing finds "good" alone.
    EXPECT_EQ(restoration.savedWindows().size(), 1U);

    // The identifier of a damaged file stays usable: its next save writes a new damaged.json.
    registerWindow(restoration, QStringLiteral("damaged"), &window, savedState);
    restoration.invalidate(QStringLiteral("damaged"));
    ASSERT_TRUE(processEventsUntil([&] {
        restoration.waitForWrites();
        return provided == 1;
    }));
    // `provided` rises in the outer call, before the state is made and written, so the file needs
    // one more wait before it is read.
    restoration.waitForWrites();
    EXPECT_EQ(read(filePath(QStringLiteral("damaged"))), savedState);
}

namespace {

// Files of the largest size a state may have, each of which once took
// minutes, hours or gigabytes to read.
std::string repeated(const std::string& head, const std::string& item, const std::string& tail, std::size_t count)
{
    std::string text = head;
    // Reserves a comma for each item, one more than is written. With "[", "[]", "]" and a count of
    // 3 the text is [[],[],[]], 10 characters, and 11 are reserved.
    text.reserve(head.size() + count * (item.size() + 1) + tail.size());
    for (std::size_t index = 0; index < count; ++index) {
        if (index > 0)
            text += ',';
        text += item;
    }
    return text + tail;
}

} // namespace

TEST_F(WindowRestorationTest, AFileIsReadInTimeLinearInItsSizeAndOneBeyondTheValuesOfAnyStateIsSetAside)
{
    // Each "{}" or "[]" with its comma takes 3 bytes, so largest / 3 of them fill at most
    // `largest`. The 16 bytes kept back hold the longest head and tail, 11 and 2 bytes. The files
    // thus stay below the size limit, and it is the number of values that has them set aside.
    constexpr std::size_t largest = WindowRestoration::maximumFileSize - 16;
    temporary.write("state/windows/objects.json", repeated(R"({"Frames":[)", "{}", "]}", largest / 3));
    temporary.write("state/windows/arrays.json", repeated("[", "[]", "]", largest / 3));
    // Within the bounds: read, each name once, the last of a repeated one in its first place.
    constexpr std::size_t members = 300'000;
    std::string named = R"({"Edition":{)";
    // Gives "0":0,"1":1 and so on up to "299999":299999, each with a comma after it. The second
    // "0" added behind the loop therefore ends the list without a stray comma.
    for (std::size_t index = 0; index < members; ++index)
        named.append("\"").append(std::to_string(index)).append("\":").append(std::to_string(index)).append(",");
    named += R"("0":"last"},"Frames":[)";
    temporary.write("state/windows/named.json", repeated(named, "{}", "]}", 500'000));

    const auto saved = WindowRestoration(folderPath(), 20ms).savedWindows();

    QStringList listed;
    // Name and outcome go into one list, so a mismatch prints all files at once, and the assertion
    // stops the test before saved[1] is used without a state.
    for (const auto& listedWindow : saved)
        listed << listedWindow.identifier + (listedWindow.state ? QStringLiteral(" with a state") : QString());
    ASSERT_EQ(listed, (QStringList{QStringLiteral("arrays"), QStringLiteral("named with a state"), QStringLiteral("objects")}));
    const State& edition = saved[1].state->at("Edition");
    // 300,001 members were written, and the repeated "0" counts once.
    ASSERT_EQ(edition.size(), members);
    EXPECT_EQ(edition.begin().key(), "0");
    EXPECT_EQ(edition.at("0"), "last");
    EXPECT_EQ(edition.at("299999"), 299999);
    EXPECT_EQ(saved[1].state->at("Frames").size(), 500'000U);
    EXPECT_TRUE(QFileInfo::exists(filePath(QStringLiteral("arrays")) + QStringLiteral(".damaged")));
    EXPECT_TRUE(QFileInfo::exists(filePath(QStringLiteral("objects")) + QStringLiteral(".damaged")));
}

#if !defined(__SANITIZE_ADDRESS__)
// The address sanitizer reserves more address space than any limit here allows.
namespace {

// Reads the process's present address space from the VmSize line, which the kernel gives in kB,
// and returns 0 if there is no such line.
long addressSpaceBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The name and its colon take 7 characters; stol skips the blanks after them and stops at
        // the unit. "VmSize: 2048 kB" gives 2048 * 1024 = 2097152.
        if (line.rfind("VmSize:", 0) == 0)
            return std::stol(line.substr(7)) * 1024;
    }
    return 0;
}

} // namespace

TEST_F(WindowRestorationTest, ReadingTheLargestFileTakesLittleMemoryAndALackOfItSetsTheFileAsideAndThrowsNothing)
{
    // In arrays.json the outer array and its maximumValueCount - 1 inner ones make exactly
    // maximumValueCount values, the most that is still within the bound.
    constexpr std::size_t largest = WindowRestoration::maximumFileSize - 16;
    // Values within the bound, each of which takes far more memory than its text.
    temporary.write("state/windows/arrays.json", repeated("[", "[]", "]", WindowRestoration::maximumValueCount - 1));
    temporary.write("state/windows/strings.json", repeated(R"({"Frames":[)", R"("")", "]}", largest / 3));
    temporary.write("state/windows/window.json", R"({"Section":"speed"})");
    // The memory limit is set in a child process, because it would otherwise bind this one and the
    // tests that follow.
    const pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    // The child leaves by _exit, so neither the fixture's destructors nor the exit handlers run in
    // it, and the temporary folder stays the parent's to clear.
    if (reader == 0) {
        // About what the application takes at launch, and one gigabyte more for the reading.
        const rlimit limit{static_cast<rlim_t>(addressSpaceBytes()) + (1UL << 30), RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &limit);
        // The exit code carries the result to the parent: 0 for the expected list, 2 for another
        // one, 3 for an exception.
        int code = 1;
        try {
            WindowRestoration restoration(folderPath(), 20ms);
            const auto saved = restoration.savedWindows();
            // In order of identifier these are arrays, strings and window. The small file comes
            // last, so it also shows that reading goes on after the two that ran out of memory.
            const bool read = saved.size() == 3 && !saved[0].state && !saved[1].state && saved[2].state
                && saved[2].state->at("Section") == "speed";
            code = read ? 0 : 2;
        } catch (...) {
            code = 3;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(reader, &status, 0), reader);
    ASSERT_TRUE(WIFEXITED(status)) << "the reader ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The child did the renaming, but on the shared disk, so the parent can see it.
    EXPECT_TRUE(QFileInfo::exists(filePath(QStringLiteral("strings")) + QStringLiteral(".damaged")));
}
#endif

TEST_F(WindowRestorationTest, ASaveThatCannotBeWrittenIsToldWithTheReasonAndTriedAgainAtTheNextSave)
{
    // A file where the folder should be.
    temporary.write("state/windows", "in the way");
    WindowRestoration restoration(folderPath(), 20ms);
    // Made before the first save, so that no failure is missed.
    QSignalSpy failures(&restoration, &WindowRestoration::stateNotWritten);
    registerWindow(restoration, QStringLiteral("window-1"), &window, savedState);

    restoration.saveAll();
    ASSERT_TRUE(processEventsUntil([&] { return failures.count() == 1; }));
    EXPECT_EQ(failures[0][0].toString(), QStringLiteral("window-1"));
    // ENOTDIR is the system's answer when a path leads through something that is not a folder,
    // here the file in the way.
    EXPECT_EQ(failures[0][1].toString(), QString::fromLocal8Bit(std::strerror(ENOTDIR)));

    std::filesystem::remove(temporary.path() / "state" / "windows");
    // The window is not registered again: a failed save has to leave its registration in place.
    restoration.invalidate(QStringLiteral("window-1"));
    ASSERT_TRUE(processEventsUntil([&] {
        restoration.waitForWrites();
        return QFileInfo::exists(filePath(QStringLiteral("window-1")));
    }));
    EXPECT_EQ(read(filePath(QStringLiteral("window-1"))), savedState);
    // The condition never holds, so the event loop runs to its limit, and a late second failure
    // would still be counted below.
    processEventsUntil([] { return false; }, 50);
    EXPECT_EQ(failures.count(), 1);
}

TEST_F(WindowRestorationTest, AStateThatCannotBeMadeIsToldAndTheFileKeepsTheStateWrittenLast)
{
    WindowRestoration restoration(folderPath(), 20ms);
    QSignalSpy failures(&restoration, &WindowRestoration::stateNotWritten);
    registerWindow(restoration, QStringLiteral("window-1"), &window, savedState);
    restoration.saveAll();
    // Registering the same identifier again replaces its provider. The new one fails in the inner
    // function, after the save has begun.
    ASSERT_TRUE(restoration.registerWindow(QStringLiteral("window-1"), &window, [] {
        return []() -> State { throw std::bad_alloc(); };
    }));

    restoration.saveAll();
    ASSERT_TRUE(processEventsUntil([&] { return failures.count() == 1; }));
    EXPECT_EQ(failures[0][1].toString(), QString::fromLatin1(std::bad_alloc().what()));
    // The first saveAll wrote this state, and the failed one must neither empty nor remove the
    // file.
    EXPECT_EQ(read(filePath(QStringLiteral("window-1"))), savedState);
}

TEST_F(WindowRestorationTest, AForgottenWindowLosesItsFileAndItsPendingSave)
{
    WindowRestoration restoration(folderPath(), 20ms);
    registerWindow(restoration, QStringLiteral("closed"), &window, savedState);
    restoration.saveAll();
    // No event loop has run, so saveAll must have written the file by the time it returns.
    ASSERT_TRUE(QFileInfo::exists(filePath(QStringLiteral("closed"))));

    // One save is pending when the window is forgotten, and two more are asked for afterwards.
    // None may bring the file back or call the provider, so `provided` stays at 1 from the first
    // saveAll.
    restoration.invalidate(QStringLiteral("closed"));
    restoration.forget(QStringLiteral("closed"));
    restoration.invalidate(QStringLiteral("closed"));
    restoration.saveAll();

    EXPECT_FALSE(QFileInfo::exists(filePath(QStringLiteral("closed"))));
    EXPECT_EQ(provided, 1);
}

TEST_F(WindowRestorationTest, QuittingWritesEveryRegisteredWindowWhoseOwnerIsAlive)
{
    // With a delay of an hour no timer ends during the test, so a file can come only from saveAll.
    WindowRestoration restoration(folderPath(), 1h);
    auto gone = std::make_unique<QObject>();
    registerWindow(restoration, QStringLiteral("open"), &window, savedState);
    registerWindow(restoration, QStringLiteral("gone"), gone.get(), savedState);
    // Identifiers become file names. In state/windows this one would lead to state/escape.json,
    // outside the folder, so registering it has to fail.
    EXPECT_FALSE(restoration.registerWindow(QStringLiteral("../escape"), &window, [] { return [] { return State::object(); }; }));
    // Leaves a save pending for an owner that is destroyed on the next line; its provider must not
    // be called any more.
    restoration.invalidate(QStringLiteral("gone"));
    gone.reset();

    restoration.saveAll();

    EXPECT_EQ(QDir(folderPath()).entryList(QDir::Files), QStringList{QStringLiteral("open.json")});
    EXPECT_EQ(provided, 1);
}

TEST(WindowRestorationFolder, FollowsXdgStateHomeWhenItIsAbsolute)
{
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing. The end of the test relies on that difference to restore either case.
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    const QString home = QDir::home().filePath(QStringLiteral(".local/state/vellora/windows"));
    const std::pair<const char*, QString> cases[] = {
        {"/var/state", QStringLiteral("/var/state/vellora/windows")},
        {"relative/state", home},
        {"", home},
    };
    for (const auto& [value, expected] : cases) {
        qputenv("XDG_STATE_HOME", value);
        EXPECT_EQ(WindowRestoration::defaultFolder(), expected) << value;
    }
    if (saved.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", saved);
}
