/*
 * Exercises the settings store at two levels: UserDefaults suites, which hold values in memory and
 * save them on request, in the background, after a delay or at exit, and UserDefaultsFile, which
 * loads and saves one JSON file. Saved values are mostly read back through a fresh
 * UserDefaultsFile on the same path, so what is compared came from disk and not from a suite's
 * memory. Damaged files are written before their suite is first opened, because opening is what
 * sets them aside. The later tests fork processes that save, exit or are killed, then look at what
 * is left in the folder.
 */
#include "Platform/foundation/BackgroundWork.h"
#include "Platform/foundation/PropertyListSerialization.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/foundation/UserDefaultsFile.h"
#include "Platform/foundation/WriterLock.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <set>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::PropertyListSerialization;
using platform::PropertyListValue;
using platform::UserDefaults;
using platform::UserDefaultsFile;

namespace {

// Asked for anew at each call, so the result follows the configuration location in force at that
// moment.
std::filesystem::path suitesFolder()
{
    return std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString()) / "vellora";
}

// The figure is a high-water mark that does not fall when memory is freed. The difference of two
// readings is therefore 0 if the work between them stayed below an earlier peak.
long peakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The extension is appended to the name as text because suite names contain dots: replacing the
// extension of "test.domain" would give "test.json" instead of "test.domain.json".
std::filesystem::path suiteFile(const std::string& suite)
{
    return suitesFolder() / (suite + ".json");
}

// Makes the folder first, since a test may write a damaged file before any suite has been saved.
// The stream is a temporary that closes at the end of its statement, so the content can be read as
// soon as this returns. Zero bytes inside the text are written too.
void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison and not as an exception.
std::string readText(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The dot after the suite name is part of the match, which keeps out files of suites whose names
// merely begin the same way. The folder must exist, or the iterator throws; the order of the
// result is unspecified.
std::vector<std::filesystem::path> setAsideFiles(const std::string& suite)
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(suitesFolder())) {
        if (entry.path().filename().string().starts_with(suite + ".corrupt-"))
            found.push_back(entry.path());
    }
    return found;
}

// Holds values that a careless encoding would merge or lose: the two integer limits do not fit one
// 64-bit type, 3.0 could come back as an integer, JSON has no infinity, and an empty URL could be
// mistaken for no value. NaN is left out because it would spoil comparison of the whole
// dictionary.
PropertyListValue::Dictionary everyKind()
{
    // The data value gives its length, 3, explicitly: its first byte is zero, where a plain C
    // string would already end.
    return {
        {"Bool", true},
        {"Integer", std::numeric_limits<long long>::min()},
        {"Unsigned", std::numeric_limits<unsigned long long>::max()},
        {"Real", 0.1},
        {"NegativeZero", -0.0},
        {"Infinity", -std::numeric_limits<double>::infinity()},
        {"WholeReal", 3.0},
        {"String", QStringLiteral("Ünïcode \"quoted\" ✓")},
        {"Data", QByteArray("\x00\x01\xff", 3)},
        {"Date", QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC)},
        {"URL", QUrl(QStringLiteral("file:///home/user/My%20Photos/a.jpg"))},
        {"EmptyURL", QUrl()},
        {"Array", PropertyListValue::Array{1, QStringLiteral("two"), PropertyListValue::Array{}}},
        {"Dictionary", PropertyListValue::Dictionary{{"x", 1.5}, {"nested", PropertyListValue::Dictionary{{"flag", false}}}}},
    };
}

} // namespace

// Stores the values one by one through the suite, saves, and compares the dictionary read from
// disk with a newly built one.
TEST(UserDefaults, ReopenedFromDiskEveryKindReadsBackExactly)
{
    auto& defaults = *UserDefaults::suite("test.every-kind");
    for (const auto& [name, value] : everyKind())
        defaults.setObject(name.toStdString(), value);
    ASSERT_TRUE(defaults.synchronize());

    // A second UserDefaultsFile on the same path knows nothing of the suite's values in memory, so
    // equality here proves the encoding and decoding.
    auto reopened = UserDefaultsFile(suiteFile("test.every-kind")).load();
    EXPECT_EQ(reopened, everyKind());
    // Kinds stay apart even where the numbers are equal.
    EXPECT_EQ(reopened.at("WholeReal").kind(), PropertyListValue::Kind::real);
    EXPECT_EQ(reopened.at("Bool").kind(), PropertyListValue::Kind::boolean);
    // As doubles, -0.0 and 0.0 compare equal, so the dictionary comparison above could miss a lost
    // sign.
    EXPECT_TRUE(std::signbit(*reopened.at("NegativeZero").real()));

    // NaN goes in after the comparison and is checked alone, since it is unequal even to itself.
    defaults.setObject("NaN", std::numeric_limits<double>::quiet_NaN());
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_TRUE(std::isnan(*UserDefaultsFile(suiteFile("test.every-kind")).load().at("NaN").real()));
}

// Nothing here waits for a save directly; waiting for the background work to end must be enough to
// find the value on disk.
TEST(UserDefaults, AChangeSynchronizedInTheBackgroundIsOnDiskOnceTheBackgroundWorkHasEnded)
{
    auto& defaults = *UserDefaults::suite("test.background-synchronize");
    defaults.setObject("Sender", QStringLiteral("Ada"));
    defaults.synchronizeInBackground();
    // Sooner than the coalesced save that any change asks for.
    ASSERT_TRUE(platform::finishBackgroundWork(std::chrono::seconds(20)));
    // The key is asserted before it is read, because at() throws on a missing key.
    const auto onDisk = UserDefaultsFile(suiteFile("test.background-synchronize")).load();
    ASSERT_EQ(onDisk.count("Sender"), 1u);
    EXPECT_EQ(onDisk.at("Sender"), PropertyListValue(QStringLiteral("Ada")));
}

// Content that does not decode as a whole is set aside and the store starts
// empty; a value that does not decode is left out alone. Either way the file as
// it was is kept, named once, and the next save leaves it as it is.
TEST(UserDefaults, WhatDoesNotDecodeIsSetAsideAndTheFileAsItWasIsKept)
{
    // Builds a file of three entries in which the middle one varies. Its neighbours are valid, so
    // the test can tell whether a bad value costs them anything.
    const auto withAnswer = [](const std::string& answer) {
        return std::string(R"({"Launches": {"type": "integer", "value": 7}, "Answer": )") + answer
            + R"(, "Name": {"type": "string", "value": "kept"}})";
    };
    // With wholeFile set, the text fails to parse or is not an object and nothing survives;
    // otherwise just "Answer" is dropped. The zero byte case gives its length, 8, to count the
    // zero and the seven letters after it. A reader that stopped at the zero would accept the
    // valid JSON before it.
    const struct {
        const char* suite;
        std::string content;
        bool wholeFile;
    } cases[] = {
        {"test.corrupt.not-json", "{\"Answer\": {\"type\": \"integer\", \"value\": 4", true},
        {"test.corrupt.array", "[1, 2]", true},
        {"test.corrupt.nul-and-garbage", withAnswer(R"({"type": "integer", "value": 4})") + std::string("\0garbage", 8), true},
        {"test.corrupt.garbage", withAnswer(R"({"type": "integer", "value": 4})") + "garbage", true},
        {"test.bad-value.untagged", withAnswer("42"), false},
        {"test.bad-value.wrong-tag", withAnswer("{\"type\": \"integer\", \"value\": \"42\"}"), false},
        {"test.bad-value.bad-data", withAnswer("{\"type\": \"data\", \"value\": \"not base64!\"}"), false},
        {"test.bad-value.bad-element", withAnswer("{\"type\": \"array\", \"value\": [{\"type\": \"integer\", \"value\": 1.5}]}"), false},
    };
    for (const auto& [suite, content, wholeFile] : cases) {
        SCOPED_TRACE(suite);
        writeText(suiteFile(suite), content);

        // Capturing has to surround the first opening of the suite, when the file is read and the
        // message is written.
        testing::internal::CaptureStderr();
        auto* defaults = UserDefaults::suite(suite);
        const std::string messages = testing::internal::GetCapturedStderr();

        ASSERT_NE(defaults, nullptr);
        EXPECT_FALSE(defaults->objectForKey("Answer"));
        // One line for each damaged file, whatever the damage. It speaks of setting aside for a
        // whole file, and names the key in brackets for a single value.
        EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
        EXPECT_NE(messages.find(wholeFile ? "set aside" : "(Answer)"), std::string::npos) << messages;
        if (!wholeFile) {
            EXPECT_EQ(defaults->integerForKey("Launches"), 7);
            EXPECT_EQ(defaults->stringForKey("Name"), QStringLiteral("kept"));
        }
        // Both sorts of damage leave exactly one copy, equal byte for byte to what was written,
        // including the entries that could still be read.
        const auto setAside = setAsideFiles(suite);
        ASSERT_EQ(setAside.size(), 1u);
        EXPECT_EQ(readText(setAside.front()), content);
        // Taking the report also clears it: the second call below gives nothing. A file that
        // failed as a whole reports no names, since no single value was to blame.
        const auto reported = defaults->takeUnreportedSetAsideValues();
        ASSERT_TRUE(reported);
        EXPECT_EQ(reported->names, wholeFile ? std::vector<QString>{} : std::vector<QString>{QStringLiteral("Answer")});
        EXPECT_EQ(reported->keptFile, setAside.front());
        EXPECT_FALSE(defaults->takeUnreportedSetAsideValues()) << "told once";

        // Saving a good value under the damaged key must leave the copy alone. The new file then
        // holds 42 and, where one value was bad, the 7 that survived the load.
        defaults->setInteger("Answer", 42);
        ASSERT_TRUE(defaults->synchronize());
        EXPECT_EQ(readText(setAside.front()), content);
        const auto reread = UserDefaultsFile(suiteFile(suite)).load();
        EXPECT_EQ(*reread.at("Answer").integer(), 42);
        if (!wholeFile) {
            EXPECT_EQ(*reread.at("Launches").integer(), 7);
        }
    }
}

// Measures memory as well as the result, because a reader could build the whole tree, reject it
// afterwards and still return an empty dictionary.
TEST(UserDefaults, AFileNestedBeyondTheBoundIsSetAsideWithoutBuildingItsTree)
{
    // Millions of open brackets: the reading stops at the bound.
    const std::string suite = "test.corrupt.deep";
    writeText(suiteFile(suite), std::string(8'000'000, '['));
    // Read after the text has been built and written, so those eight million bytes are already in
    // the peak and are not charged to the load.
    const auto peakBefore = peakResidentKilobytes();
    testing::internal::CaptureStderr();
    UserDefaultsFile file(suiteFile(suite));
    EXPECT_TRUE(file.load().empty());
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("is nested more than 256 levels deep; set aside"), std::string::npos) << messages;
    EXPECT_EQ(setAsideFiles(suite).size(), 1u);
    // The allowance is 64 MiB, a little over 8 bytes for each of the 8,000,000 brackets, which is
    // too little for a tree with a node at every level.
    EXPECT_LT(peakResidentKilobytes() - peakBefore, 64 * 1024) << "no tree of millions of levels";
}

// Pins both sides of the limit: the deepest allowed value loads unchanged, and one more level
// makes the whole file be set aside.
TEST(UserDefaults, ValuesNestedToTheBoundReadBackAndDeeperOnesSetTheFileAside)
{
    // The stored dictionary and the arrays within it, the innermost holding a number.
    const auto nestedEntries = [](int levels) {
        // The dictionary counts as the first level, so the loop starts at 1 and adds one array
        // fewer than the levels asked for. For 3 levels it runs twice, giving a number inside two
        // arrays inside the dictionary.
        PropertyListValue value(1);
        for (int level = 1; level < levels; ++level)
            value = PropertyListValue(PropertyListValue::Array{std::move(value)});
        return PropertyListValue::Dictionary{{"Nested", std::move(value)}};
    };
    const struct {
        const char* suite;
        int levels;
        bool readsBack;
    } cases[] = {
        {"test.nested.at-the-bound", PropertyListSerialization::maximumDepth, true},
        {"test.nested.one-level-more", PropertyListSerialization::maximumDepth + 1, false},
    };
    for (const auto& nested : cases) {
        const auto entries = nestedEntries(nested.levels);
        // Encoded and written directly, without UserDefaultsFile::save, so that the limit is tried
        // on loading whatever a save would do with such a value.
        writeText(suiteFile(nested.suite), PropertyListSerialization::dataFromDictionary(entries));
        testing::internal::CaptureStderr();
        const auto loaded = UserDefaultsFile(suiteFile(nested.suite)).load();
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_EQ(loaded, nested.readsBack ? entries : PropertyListValue::Dictionary{}) << nested.suite;
        EXPECT_EQ(setAsideFiles(nested.suite).size(), nested.readsBack ? 0u : 1u) << nested.suite;
        // Compares two truth values, so the message must appear for the deeper file and must be
        // absent for the one at the limit.
        EXPECT_EQ(messages.find("is nested more than 256 levels deep; set aside") != std::string::npos, !nested.readsBack)
            << nested.suite << ": " << messages;
    }
}

TEST(UserDefaults, ASuiteWhoseFileCannotBeUsedFallsBackToTheStandardSuite)
{
    // A folder standing where the settings file belongs can be neither read nor replaced as a
    // file. The suite is refused, and the folder must still be there at the end.
    std::filesystem::create_directories(suiteFile("test.blocked"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(UserDefaults::suite("test.blocked"), nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(&UserDefaults::suiteOrStandard("test.blocked"), &UserDefaults::standard());
    EXPECT_TRUE(std::filesystem::is_directory(suiteFile("test.blocked")));

    // Names that are empty, refer to a folder or contain a separator are refused. "../escape", for
    // example, would otherwise lead to a file outside the suites' folder.
    for (const char* name : {"", ".", "..", "a/b", "../escape"})
        EXPECT_EQ(UserDefaults::suite(name), nullptr) << name;

    EXPECT_EQ(UserDefaults::standard().suiteName(), UserDefaults::standardSuiteName);
    EXPECT_EQ(UserDefaults::appGroup().suiteName(), UserDefaults::appGroupSuiteName);
    // Asking for the standard suite by name gives the same object, not a second one with its own
    // copy of the values.
    EXPECT_EQ(UserDefaults::suite(UserDefaults::standardSuiteName), &UserDefaults::standard());
}

// Eight threads write, read and save one suite for a second. Each has a counter that no other
// thread writes, and all of them fight over "Shared".
TEST(UserDefaults, ConcurrentReadersAndWritersLeaveAFileWithTheLastValues)
{
    auto& defaults = *UserDefaults::suite("test.concurrent");
    constexpr int threadCount = 8;
    std::atomic<bool> stop = false;
    // Sized before the threads start; each thread writes its own slot once, and the slots are read
    // after the joins, so they need no lock.
    std::vector<std::int64_t> lastWritten(threadCount);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < threadCount; ++thread) {
        // The thread number is captured by value because the loop goes on changing it. Everything
        // else is captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, thread] {
            const std::string own = "Counter" + std::to_string(thread);
            // The remainder closes the ring: thread 7 reads Counter0.
            const std::string other = "Counter" + std::to_string((thread + 1) % threadCount);
            std::int64_t value = 0;
            while (!stop) {
                defaults.setInteger(own, ++value);
                // Every writer stores an array of two elements, so a reader that finds any other
                // size has seen a half-made value.
                defaults.setObject("Shared", PropertyListValue::Array{thread, QString::number(value)});
                // No other thread writes this key, so the value just set must be the one read
                // back.
                EXPECT_EQ(defaults.integerForKey(own), value);
                const auto shared = defaults.arrayForKey("Shared");
                EXPECT_TRUE(shared && shared->size() == 2);
                (void)defaults.integerForKey(other);
                // Saving on every 64th round makes saves overlap with changes and with the saves
                // of other threads.
                if (value % 64 == 0)
                    defaults.synchronize();
            }
            lastWritten[thread] = value;
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    stop = true;
    for (auto& thread : threads)
        thread.join();
    // With all threads joined, this save covers the last change of each.
    ASSERT_TRUE(defaults.synchronize());

    // The raw text is parsed before load() touches it, since load() would set a damaged file aside
    // and return an empty dictionary. The false argument makes a parse error give a discarded
    // value instead of an exception.
    ASSERT_FALSE(nlohmann::json::parse(readText(suiteFile("test.concurrent")), nullptr, false).is_discarded());
    const auto stored = UserDefaultsFile(suiteFile("test.concurrent")).load();
    for (int thread = 0; thread < threadCount; ++thread) {
        EXPECT_GT(lastWritten[thread], 0);
        EXPECT_EQ(*stored.at("Counter" + QString::number(thread)).integer(), lastWritten[thread]);
    }
    // Which thread wrote last is not known, so the stored array is compared with the one in
    // memory.
    EXPECT_EQ(stored.at("Shared"), *defaults.objectForKey("Shared"));
}

// A hundred quick changes and no call to synchronize: the last value has to reach the disk by
// itself.
TEST(UserDefaults, ChangesAreSavedSoonWithoutSynchronize)
{
    auto& defaults = *UserDefaults::suite("test.coalesced");
    for (int value = 1; value <= 100; ++value)
        defaults.setInteger("Value", value);
    // Polls up to 200 times with 10 milliseconds between, so at least 2 seconds pass before it
    // gives up. An early look may find no file, or an older value.
    for (int attempt = 0; attempt < 200; ++attempt) {
        const auto stored = UserDefaultsFile(suiteFile("test.coalesced")).load();
        if (stored.contains("Value") && *stored.at("Value").integer() == 100)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FAIL() << "the last value was not saved";
}

TEST(UserDefaultsDeathTest, UnsavedValuesAreWrittenAtExit)
{
    // The child process re-runs this test with its own configuration folder;
    // it is pointed back at this process's folder so the parent can read the result.
    if (qEnvironmentVariableIsEmpty("VELLORA_EXIT_TEST_FOLDER"))
        qputenv("VELLORA_EXIT_TEST_FOLDER", qgetenv("XDG_CONFIG_HOME"));
    // The variable is set above just when it is empty. A child that inherits it therefore keeps
    // the parent's folder even if its own XDG_CONFIG_HOME differs.
    const QByteArray folder = qgetenv("VELLORA_EXIT_TEST_FOLDER");
    // The child changes a value and leaves through std::exit, which runs exit handlers and static
    // destructors; _exit would skip them. There is no synchronize, so a stored value must come
    // from that ending.
    EXPECT_EXIT(
        {
            qputenv("XDG_CONFIG_HOME", folder);
            UserDefaults::suite("test.exit")->setInteger("Answer", 42);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    // The macro has waited for the child by now, so its file is complete. The path is built from
    // the same folder that the child was given.
    const auto stored = UserDefaultsFile(std::filesystem::path(folder.toStdString()) / "vellora" / "test.exit.json").load();
    ASSERT_TRUE(stored.contains("Answer"));
    EXPECT_EQ(*stored.at("Answer").integer(), 42);
}

// The first save puts an entry on disk, so that the empty file at the end shows a removal and not
// a value that was never written.
TEST(UserDefaults, RemovingTheDomainEmptiesTheSuiteAndItsFile)
{
    auto& defaults = *UserDefaults::suite("test.domain");
    defaults.setBool("Flag", true);
    ASSERT_TRUE(defaults.synchronize());
    // Called on the standard suite but naming another. The removal must reach the suite object
    // already held here, whose memory is checked before its file.
    UserDefaults::standard().removePersistentDomain("test.domain");
    EXPECT_FALSE(defaults.objectForKey("Flag"));
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_TRUE(UserDefaultsFile(suiteFile("test.domain")).load().empty());
}

TEST(UserDefaults, TypedReadsConvertOtherKinds)
{
    auto& defaults = *UserDefaults::suite("test.conversions");
    // Each row gives a stored value and what the four typed reads make of it. Reals lose their
    // fraction towards zero (-2.75 gives -2) and stop at the integer limits (1e300). A string is
    // read by its leading number: " 12px" gives 12, and "-1.5e2" gives -1 as an integer, which
    // ends at the point, but -150 as a double. "YES" is true yet counts as 0. Data and arrays
    // convert to nothing, even data holding the character 1.
    const struct {
        PropertyListValue stored;
        bool asBool;
        std::int64_t asInteger;
        double asDouble;
        std::optional<QString> asString;
    } cases[] = {
        {true, true, 1, 1, QStringLiteral("1")},
        {7, true, 7, 7, QStringLiteral("7")},
        {2.75, true, 2, 2.75, QStringLiteral("2.75")},
        {-2.75, true, -2, -2.75, QStringLiteral("-2.75")},
        {1e300, true, std::numeric_limits<std::int64_t>::max(), 1e300, QStringLiteral("1e+300")},
        {std::numeric_limits<double>::quiet_NaN(), true, 0, std::nan(""), QStringLiteral("nan")},
        {QStringLiteral("abc"), false, 0, 0, QStringLiteral("abc")},
        {QStringLiteral(" 12px"), true, 12, 12, QStringLiteral(" 12px")},
        {QStringLiteral("YES"), true, 0, 0, QStringLiteral("YES")},
        {QStringLiteral("-1.5e2"), true, -1, -150, QStringLiteral("-1.5e2")},
        {QStringLiteral("99999999999999999999"), true, std::numeric_limits<std::int64_t>::max(), 1e20, QStringLiteral("99999999999999999999")},
        {QByteArray("1"), false, 0, 0, std::nullopt},
        {PropertyListValue::Array{1}, false, 0, 0, std::nullopt},
    };
    for (const auto& example : cases) {
        defaults.setObject("Value", example.stored);
        // Names the failing row by its string form; data and arrays have none and share the
        // substitute text.
        SCOPED_TRACE(defaults.stringForKey("Value").value_or(QStringLiteral("(not a string)")).toStdString());
        EXPECT_EQ(defaults.boolForKey("Value"), example.asBool);
        EXPECT_EQ(defaults.integerForKey("Value"), example.asInteger);
        // NaN needs its own check, as it would fail a comparison with itself.
        if (std::isnan(example.asDouble))
            EXPECT_TRUE(std::isnan(defaults.doubleForKey("Value")));
        else
            EXPECT_DOUBLE_EQ(defaults.doubleForKey("Value"), example.asDouble);
        EXPECT_EQ(defaults.stringForKey("Value"), example.asString);
    }

    // 1e300 is beyond the range of float, and the narrower read gives infinity instead of stopping
    // at the largest float, unlike the integer read above.
    defaults.setDouble("Huge", 1e300);
    EXPECT_EQ(defaults.floatForKey("Huge"), std::numeric_limits<float>::infinity());
    // Removing a key that was never set is allowed, and the reads that follow give false, 0 and no
    // string.
    defaults.removeObjectForKey("Missing");
    EXPECT_FALSE(defaults.boolForKey("Missing"));
    EXPECT_EQ(defaults.integerForKey("Missing"), 0);
    EXPECT_FALSE(defaults.stringForKey("Missing"));

    // A string serves as a file path if it starts at the home folder; the bare relative "Movies"
    // below gives no URL.
    defaults.setObject("Path", QStringLiteral("~/Movies"));
    EXPECT_EQ(defaults.urlForKey("Path"), QUrl::fromLocalFile(QDir::homePath() + "/Movies"));
    defaults.setObject("Path", QStringLiteral("Movies"));
    EXPECT_FALSE(defaults.urlForKey("Path"));
    defaults.setURL("Path", QUrl(QStringLiteral("https://example.com/a?b=c")));
    EXPECT_EQ(defaults.urlForKey("Path"), QUrl(QStringLiteral("https://example.com/a?b=c")));
    // Setting no URL removes the key altogether, so even objectForKey finds nothing.
    defaults.setURL("Path", std::nullopt);
    EXPECT_FALSE(defaults.objectForKey("Path"));

    defaults.setObject("Strings", PropertyListValue::Array{QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(defaults.stringArrayForKey("Strings"), (std::vector<QString>{"a", "b"}));
    // One element that is not a string makes the whole read fail; the strings beside it are not
    // returned alone.
    defaults.setObject("Strings", PropertyListValue::Array{QStringLiteral("a"), 1});
    EXPECT_FALSE(defaults.stringArrayForKey("Strings"));
}

// Kills a process that saves without pause at varying moments. The settings file must stay
// complete, and no temporary may remain beside it.
TEST(UserDefaultsFile, KillingASavingProcessLeavesAValidFileAndNoLitter)
{
    const auto folder = std::filesystem::path(qgetenv("XDG_CONFIG_HOME").toStdString()) / "killed-saves";
    std::filesystem::create_directories(folder);
    const auto path = folder / "suite.json";
    platform::PropertyListValue::Dictionary entries;
    // 2000 values of 200 characters come to 400,000 characters, which makes a save last long
    // enough to be interrupted.
    for (int index = 0; index < 2000; ++index)
        entries.emplace(QString("key %1").arg(index), QString(200, QChar('x')));
    // A complete file exists before the first kill, so there is something whole to find however
    // early the saver dies.
    ASSERT_EQ(platform::UserDefaultsFile(path).save(entries), std::nullopt);

    // The wait before each kill runs from 3 to 9 milliseconds, so that kills fall at different
    // points of a save.
    for (int kill = 0; kill < 30; ++kill) {
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        // The child loops until it is killed and so cannot return into the test framework, where
        // it would go on to run the remaining tests.
        if (saver == 0) {
            platform::UserDefaultsFile file(path);
            for (;;)
                file.save(entries);
        }
        // After the kill, waitpid collects the child, so the process has really ended before the
        // next round or the final check.
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + kill % 7));
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
    }
    // A file cut short would not decode as a whole and would load as empty, so the full count
    // shows that the last completed save survived.
    EXPECT_EQ(platform::UserDefaultsFile(path).load().size(), entries.size());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"suite.json"});
}

TEST(UserDefaultsFile, ALaunchKeepsTheUsersFilesAndRemovesOnlyStaleSaveTemporaries)
{
    // Saves are made beside the settings file, or beside the target of a
    // linked one (a dotfiles manager's folder).
    const auto root = std::filesystem::path(qgetenv("XDG_CONFIG_HOME").toStdString()) / "stale-saves";
    // A child that exits at once and is collected supplies the number of a process that has ended.
    // It leaves by _exit so as not to run the exit handlers copied from this process.
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const struct {
        const char* place;
        bool linked;
    } places[] = {{"beside the settings file", false}, {"beside a linked settings file's target", true}};
    // Starts from an empty folder for each place. The link is relative and resolves from the
    // folder that holds it, so settings/suite.json leads to dotfiles/file.json, and that is where
    // temporaries are looked for.
    for (const auto& [place, linked] : places) {
        SCOPED_TRACE(place);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "settings");
        std::filesystem::create_directories(root / "dotfiles");
        const auto settings = root / "settings" / "suite.json";
        if (linked)
            std::filesystem::create_symlink("../dotfiles/file.json", settings);
        const auto folder = linked ? root / "dotfiles" : root / "settings";
        const std::string saved = linked ? "file.json" : "suite.json";
        // The name carries the saved file's name, then a process number and a suffix, as in
        // ".suite.json.vellora-save.123.Dead01".
        const std::string temporary = "." + saved + ".vellora-save.";
        // A running saver holds its temporary's lock; an ended one's is free.
        const std::string running = temporary + std::to_string(::getpid()) + ".Live01";
        // One row is removed: the exact pattern for this file with no lock held. The rest differ
        // by a missing prefix, an added ending, another file's name or a held lock. Age decides
        // nothing: the removed file is brand new, while some of those kept are two hours old.
        const struct {
            std::string name;
            std::chrono::seconds age;
            bool kept;
        } files[] = {
            {saved + ".backup", std::chrono::hours(2), true},
            {saved + ".20261225.backup", std::chrono::seconds(0), true},
            {saved + ".a1B2c3", std::chrono::hours(2), true},
            {saved + "." + std::to_string(ended) + ".a1B2c3", std::chrono::seconds(0), true},
            {running, std::chrono::seconds(0), true},
            {temporary + std::to_string(ended) + ".Dead01", std::chrono::seconds(0), false},
            {temporary + std::to_string(ended) + ".Dead01.bak", std::chrono::seconds(0), true},
            {".other.json.vellora-save." + std::to_string(ended) + ".Dead01", std::chrono::hours(2), true},
        };
        // The saved file does not exist yet; the save below adds it, so it is expected from the
        // start.
        std::set<std::string> kept{saved};
        for (const auto& file : files) {
            // The stream closes at the end of this statement, before the time is set; a later
            // write would move the time forward again.
            std::ofstream(folder / file.name) << "{";
            std::filesystem::last_write_time(folder / file.name, std::filesystem::file_time_type::clock::now() - file.age);
            if (file.kept)
                kept.insert(file.name);
        }
        // Must stay in scope through the load and the save, since this lock is what marks the
        // running saver's temporary as in use.
        const auto saving = platform::WriterLock::acquire(folder / running);
        ASSERT_TRUE(saving);

        UserDefaultsFile launched(settings);
        EXPECT_EQ(launched.load(), PropertyListValue::Dictionary{});
        ASSERT_EQ(launched.save({{"Saved", QStringLiteral("new")}}), std::nullopt);
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        // Comparing whole sets catches both a user's file that was lost and a temporary that the
        // save left behind.
        EXPECT_EQ(names, kept);
        EXPECT_EQ(std::filesystem::is_symlink(settings), linked);
    }
}

TEST(UserDefaultsFile, ASaveThroughALinkWritesItsTargetAndKeepsTheLink)
{
    // A dotfiles manager's link, to a file or to one not yet made, relative
    // or through another link: the save goes to the target, in its own folder.
    // A target that is not JSON is set aside beside it, the link kept.
    const auto root = std::filesystem::path(qgetenv("XDG_CONFIG_HOME").toStdString()) / "linked-saves";
    const auto dotfiles = root / "dotfiles";
    // What is at the target before the load: nothing, a valid older save, or text that is not
    // JSON.
    enum class Target { missing, saved, damaged };
    // The link text is kept apart from the target because it is compared later exactly as written.
    // In the third case suite.json leads to chained.json in the same folder, and that leads to
    // dotfiles/file.json.
    const struct {
        const char* name;
        std::filesystem::path linkTarget; // as the link holds it
        std::filesystem::path target;
        Target written;
    } cases[] = {
        {"a link to a file", dotfiles / "file.json", dotfiles / "file.json", Target::saved},
        {"a dangling link", "../dotfiles/dangling.json", dotfiles / "dangling.json", Target::missing},
        {"a link to a link", "chained.json", dotfiles / "file.json", Target::saved},
        {"a link to a file that is not JSON", "../dotfiles/file.json", dotfiles / "file.json", Target::damaged},
    };
    const PropertyListValue::Dictionary oldEntries{{"Saved", QStringLiteral("old")}};
    const PropertyListValue::Dictionary newEntries{{"Saved", QStringLiteral("new")}};
    const std::string damaged = "{\"Saved\": ";
    for (const auto& [name, linkTarget, target, written] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "settings");
        std::filesystem::create_directories(dotfiles);
        const auto link = root / "settings" / "suite.json";
        std::filesystem::create_symlink(linkTarget, link);
        // Made in every case, though one case goes through it, so the settings folder is expected
        // to hold the same two links each time.
        std::filesystem::create_symlink(dotfiles / "file.json", root / "settings" / "chained.json");
        if (written == Target::saved) {
            // The older values are saved by the target's own path, so reading them through the
            // link shows that the link is followed.
            ASSERT_EQ(UserDefaultsFile(target).save(oldEntries), std::nullopt);
        } else if (written == Target::damaged) {
            writeText(target, damaged);
        }

        testing::internal::CaptureStderr();
        UserDefaultsFile file(link);
        EXPECT_EQ(file.load(), written == Target::saved ? oldEntries : PropertyListValue::Dictionary{});
        testing::internal::GetCapturedStderr();
        std::set<std::string> kept{target.filename().string()};
        if (written == Target::damaged) {
            const auto setAside = file.takeSetAsideValues();
            ASSERT_TRUE(setAside);
            // Folders are compared by identity, since the reported path may spell the same folder
            // differently, for instance through "..".
            EXPECT_TRUE(std::filesystem::equivalent(setAside->keptFile.parent_path(), dotfiles)) << setAside->keptFile;
            // The copy takes its name from the target, file.json, and not from the link,
            // suite.json.
            EXPECT_TRUE(setAside->keptFile.filename().string().starts_with("file.corrupt-")) << setAside->keptFile;
            EXPECT_EQ(readText(setAside->keptFile), damaged);
            kept.insert(setAside->keptFile.filename().string());
        }
        ASSERT_EQ(file.save(newEntries), std::nullopt);
        // With an error code, a link that was replaced by a plain file gives an empty path and a
        // failed expectation instead of an exception.
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(link, error), linkTarget) << "the link stays";
        EXPECT_TRUE(std::filesystem::is_symlink(root / "settings" / "chained.json"));
        EXPECT_EQ(UserDefaultsFile(target).load(), newEntries);
        std::set<std::string> besideTarget;
        for (const auto& entry : std::filesystem::directory_iterator(dotfiles))
            besideTarget.insert(entry.path().filename().string());
        // Beside the target there may be the target itself and, if it was damaged, its copy; a
        // leftover temporary would fail here.
        EXPECT_EQ(besideTarget, kept);
        std::set<std::string> settingsFolder;
        for (const auto& entry : std::filesystem::directory_iterator(root / "settings"))
            settingsFolder.insert(entry.path().filename().string());
        EXPECT_EQ(settingsFolder, (std::set<std::string>{"chained.json", "suite.json"})) << "nothing set aside beside the link";
    }
}
