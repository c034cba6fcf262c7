/*
 * Checks what QYSystemProfile gathers for a report: hardware facts, console text, preferences and
 * bundle facts. Most tests build a small file tree or a console source, hand it over through
 * Sources and compare the text that comes back; a few ask the running machine. Tests that need a
 * journal daemon start a private one and skip when it is not available. The application name, the
 * standard preferences, the sandbox variable and the diagnostics target belong to the whole
 * process, so a test that changes one puts it back or clears it before it ends.
 */
#include "Platform/foundation/Diagnostics.h"
#include "Platform/foundation/UserDefaults.h"
#include "Quillory/feedback/JournalConsoleSource.h"
#include "Quillory/feedback/QYSystemProfile.h"
#include "Quillory/tests/support/PrivateJournal.h"
#include "testing/EventLoop.h"
#include "testing/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QSysInfo>

using namespace quillory;

namespace {

// Messages handed out as the test lists them; remembers whether it was asked.
class FakeConsole : public ConsoleSource {
public:
    explicit FakeConsole(std::vector<ConsoleMessage> messages_) : stored(std::move(messages_)) {}

    // The start time is ignored. The messages carry a fixed day, and a profile asks from a day
    // before now, so honouring it would make the result depend on when the tests run.
    std::vector<ConsoleMessage> messages(const QDateTime&, const QString& identifier) override
    {
        askedFor = identifier;
        return stored;
    }

    std::vector<ConsoleMessage> stored;
    // Empty until a query is made. A query with an empty name would still set it, so "asked for
    // nothing" and "not asked" stay distinct.
    std::optional<QString> askedFor;
};

const QDateTime noon = QDateTime(QDate(2026, 12, 16), QTime(12, 0));

// A message whose console line is exactly `length` units long.
ConsoleMessage messageOfLineLength(int length, int minute)
{
    // Different minutes give the messages different times, in the order of their numbers.
    const QDateTime time = noon.addSecs(60 * minute);
    // The size of a line without text covers the time, the sender, the separators and the closing
    // line break. It is measured, not written down, so it follows the line's format. Were it 40, a
    // length of 100 would get 60 letters. `length` must not be smaller than this, or the line
    // comes out longer than asked.
    const int overhead = static_cast<int>(QYSystemProfile::consoleLine(time, QStringLiteral("Vellora"), QString()).size());
    return {time, QStringLiteral("Vellora"), QString(length - overhead, QLatin1Char('x'))};
}

// Makes the application's name the one the console query uses, for one test.
class NamedApplication {
public:
    // The initialiser runs before the body, so `previous` holds the old name and not the new one.
    explicit NamedApplication(const QString& name) : previous(QCoreApplication::applicationName())
    {
        QCoreApplication::setApplicationName(name);
    }
    // Restoring in the destructor also covers a test that an ASSERT ends early. Two of these alive
    // at once must be destroyed in reverse order, as locals are.
    ~NamedApplication() { QCoreApplication::setApplicationName(previous); }

private:
    QString previous;
};

// Root and home are the same folder, so a lookup that starts from either stays in the tree the
// test has made. The folder must outlive the profile's reads, because only its path is stored
// here.
QYSystemProfile::Sources sourcesUnder(const std::filesystem::path& root, std::shared_ptr<ConsoleSource> console = nullptr)
{
    QYSystemProfile::Sources sources;
    sources.systemRoot = QString::fromStdString(root.string());
    sources.homePath = sources.systemRoot;
    sources.console = std::move(console);
    return sources;
}

// Compared as a list, so the order counts too. It goes by character code, which puts capitals
// before small letters: "CPU Model" stands before "CPU is 64 bits".
const QStringList thirteenLabels{QStringLiteral("Bus Frequency"), QStringLiteral("CPU Count"), QStringLiteral("CPU Frequency"),
    QStringLiteral("CPU Model"), QStringLiteral("CPU is 64 bits"), QStringLiteral("Free Disk Space"), QStringLiteral("GPU models"),
    QStringLiteral("Hardware Model"), QStringLiteral("Langage"), QStringLiteral("Screens"), QStringLiteral("System Version"),
    QStringLiteral("Total Disk Space"), QStringLiteral("Total Memory")};

QStringList labelsOf(QYSystemProfile& profile)
{
    QStringList labels;
    for (const auto& [label, value] : profile.features())
        labels << label;
    return labels;
}

} // namespace

TEST(SystemProfileTests, FreshProfileHasItsConsoleRangeAndNoExclusions)
{
    const QDateTime before = QDateTime::currentDateTime();
    const QYSystemProfile profile(QYSystemProfile::Sources{});
    // secsTo counts from the console date forward to `before`, which makes the result positive: 24
    // * 3600 is 86,400 seconds. The five seconds allow for the time between the two readings of
    // the clock.
    EXPECT_NEAR(profile.consoleLogDate().secsTo(before), 24 * 3600, 5);
    EXPECT_EQ(profile.consoleLogLength, 2000);
    EXPECT_TRUE(profile.excludedPreferencesKeys().empty());
}

TEST(SystemProfileTests, FeaturesHoldTheThirteenLabelsWhenEveryQueryFailsAndOnThisMachine)
{
    vellora_testing::TemporaryFolder empty;
    // The temporary folder exists but its child "missing" does not, so lookups below this root
    // find nothing at all.
    QYSystemProfile failing(sourcesUnder(empty.path() / "missing"));
    EXPECT_EQ(labelsOf(failing), thirteenLabels);
    // A fact that cannot be read keeps its label. The processor model then says so in words, while
    // the list of graphics devices is simply empty and gives an empty text.
    EXPECT_EQ(failing.features().at(QStringLiteral("CPU Model")), QStringLiteral("Unknown"));
    EXPECT_EQ(failing.features().at(QStringLiteral("GPU models")), QString());

    QYSystemProfile current;
    EXPECT_EQ(labelsOf(current), thirteenLabels);
    // Memory and disk facts sit side by side in the information window: one unit style.
    for (const char* sized : {"Total Memory", "Total Disk Space", "Free Disk Space"})
        EXPECT_THAT(current.features().at(QString::fromLatin1(sized)).toStdString(), testing::MatchesRegex("[0-9.,]+ (bytes|kB|MB|GB|TB)")) << sized;
    // Thirteen facts and thirteen breaks mean that the last fact ends with one as well, and that
    // no value brings a break of its own.
    EXPECT_EQ(current.featuresDescription().count(QLatin1Char('\n')), 13);
    EXPECT_TRUE(current.featuresDescription().contains(QStringLiteral("CPU is 64 bits: ") + current.CPUis64bits() + QStringLiteral(";\n")));
}

TEST(SystemProfileTests, FactsAreReadFromTheKernelFiles)
{
    vellora_testing::TemporaryFolder root;
    // The kernel's kB here are 1024 bytes: 16,777,216 * 1024 is 17,179,869,184 bytes, shown below
    // in decimal units as 17.18 GB.
    root.write("proc/meminfo", "MemTotal:       16777216 kB\nMemFree:         1000 kB\n");
    root.write("proc/cpuinfo", "processor\t: 0\nmodel name\t: Test CPU @ 3.20GHz\ncpu MHz\t\t: 3200.000\n");
    // The total and the active processors come from different files. "0-7" includes both ends and
    // gives 8; "0-3,6" below gives 4 + 1 = 5. The cpuinfo above lists a single processor, so a
    // count taken from there would show as 1.
    root.write("sys/devices/system/cpu/present", "0-7\n");
    root.write("sys/devices/system/cpu/online", "0-3,6\n");
    // PCI class codes that begin with 0x03 are display controllers. The second device begins with
    // 0x04 and must be left out of the graphics devices, though it lies in the same folder.
    root.write("sys/bus/pci/devices/0000:00:02.0/class", "0x030000\n");
    root.write("sys/bus/pci/devices/0000:00:02.0/vendor", "0x8086\n");
    root.write("sys/bus/pci/devices/0000:00:02.0/device", "0x9bc4\n");
    root.write("sys/bus/pci/devices/0000:00:1f.3/class", "0x040300\n");
    QYSystemProfile profile(sourcesUnder(root.path()));

    EXPECT_EQ(profile.totalMemory(), QStringLiteral("17.18 GB"));
    EXPECT_EQ(profile.CPUModel(), QStringLiteral("Test CPU @ 3.20GHz"));
    EXPECT_EQ(profile.CPUFrequency(), QStringLiteral("3200 MHz"));
    EXPECT_EQ(profile.CPUCount(), QStringLiteral("8"));
    EXPECT_EQ(profile.activeProcessors(), QStringLiteral("5"));
    // Without a name for the device, its vendor and device numbers are shown, stripped of their
    // 0x.
    EXPECT_EQ(profile.GPUModels(), std::vector<QString>{QStringLiteral("PCI [8086:9bc4]")});
    // The same byte count as the memory above, given directly. The LL keeps the product, which is
    // more than 32 bits hold, from overflowing an int.
    EXPECT_EQ(QYSystemProfile::byteCountText(16LL * 1024 * 1024 * 1024), QStringLiteral("17.18 GB"));
}

TEST(SystemProfileTests, AKernelParameterIsReadByItsDottedNameAndNoNameLeavesProcSys)
{
    const QYSystemProfile running;
    // Asks the machine the tests run on, so this part holds on Linux alone. Qt's own answer serves
    // as the expected value.
    EXPECT_EQ(running.getSysInfoByName("kernel.osrelease"), QSysInfo::kernelVersion());
    EXPECT_EQ(running.getSysInfoByName("kernel.ostype"), QStringLiteral("Linux"));

    vellora_testing::TemporaryFolder root;
    // The dots become folders below proc/sys, and the line break at the end of the file is
    // dropped. Tabs inside a value stay, as printk shows.
    root.write("proc/sys/kernel/osrelease", "6.1.0-test\n");
    root.write("proc/sys/kernel/printk", "4\t4\t1\t7\n");
    // These two files make the refusals below mean something. From proc/sys, "../secret" leads to
    // the first and "../../etc/secret" to the second, so a name that got out would return
    // "outside" and not merely fail to find a file.
    root.write("proc/secret", "outside\n");
    root.write("etc/secret", "outside\n");
    const QYSystemProfile profile(sourcesUnder(root.path()));
    EXPECT_EQ(profile.getSysInfoByName("kernel.osrelease"), QStringLiteral("6.1.0-test"));
    EXPECT_EQ(profile.getSysInfoByName("kernel.printk"), QStringLiteral("4\t4\t1\t7"));
    // A missing name, an empty one, a folder ("kernel"), a parameter that does not exist, an empty
    // part between or beside dots, and any slash must all give no value.
    const char* const none[] = {nullptr, "", "kernel", "kernel.missing", "kernel.osrelease.", ".kernel.osrelease", "kernel..osrelease",
        "kernel/osrelease", "..", "...secret", "../secret", "../../etc/secret", "/etc/secret"};
    for (const char* name : none)
        EXPECT_EQ(profile.getSysInfoByName(name), std::nullopt) << (name ? name : "no name");
}

TEST(SystemProfileTests, HardwareNumbersWithALinuxMeaningAreReadAndTheOthersAreNone)
{
    vellora_testing::TemporaryFolder root;
    root.write("sys/devices/system/cpu/present", "0-7\n");
    // This file counts in kilohertz: 3,200,000 kHz are 3,200,000,000 Hz, which still fits below
    // the 32-bit limit of 4,294,967,295.
    root.write("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "3200000\n");
    vellora_testing::TemporaryFolder fast;
    // This tree has no list of present processors, so the processor count is expected to have no
    // value, even though cpuinfo names one.
    fast.write("proc/cpuinfo", "processor\t: 0\ncpu MHz\t\t: 5200.000\n");
    const QYSystemProfile profile(sourcesUnder(root.path()));
    const QYSystemProfile fastProfile(sourcesUnder(fast.path()));
    const struct {
        // A reference, so both profiles must be declared before the table and outlive it.
        const QYSystemProfile& profile;
        std::uint32_t number;
        std::optional<std::uint32_t> value;
    } cases[] = {
        {profile, QYSystemProfile::processorCountNumber, 8},
        {profile, QYSystemProfile::processorFrequencyNumber, 3'200'000'000u},
        {profile, QYSystemProfile::busFrequencyNumber, std::nullopt},
        {profile, 99, std::nullopt},
        {fastProfile, QYSystemProfile::processorCountNumber, std::nullopt},
        // 5.2 GHz is more hertz than 32 bits hold.
        {fastProfile, QYSystemProfile::processorFrequencyNumber, std::nullopt},
    };
    for (const auto& [asked, number, value] : cases)
        EXPECT_EQ(asked.getSysInfo(number), value) << number;
    QYSystemProfile fastFacts(sourcesUnder(fast.path()));
    // The text counts in megahertz, so the 5,200,000,000 Hz that getSysInfo must refuse can still
    // be shown.
    EXPECT_EQ(fastFacts.CPUFrequency(), QStringLiteral("5200 MHz")) << "the fact is not bound to 32 bits";
}

TEST(SystemProfileTests, ScreensAreListedInTheirOrder)
{
    QYSystemProfile::Sources sources;
    // Width, height and scale. The smaller screen stands first, so sorting by size would show in
    // the text, where a slash separates the screens.
    sources.screens = {{1440, 900, 2}, {1920, 1080, 1}};
    QYSystemProfile profile(sources);
    EXPECT_EQ(profile.features().at(QStringLiteral("Screens")), QStringLiteral("1440x900:@2/1920x1080:@1"));
}

TEST(SystemProfileTests, AFactOnceReadIsKeptAndASetterReplacesIt)
{
    vellora_testing::TemporaryFolder root;
    // 2048 * 1024 is 2,097,152 bytes, or 2.10 MB; the 4096 written later make 4,194,304 bytes, or
    // 4.19 MB.
    root.write("proc/meminfo", "MemTotal: 2048 kB\n");
    QYSystemProfile profile(sourcesUnder(root.path()));
    EXPECT_EQ(profile.totalMemory(), QStringLiteral("2.10 MB"));
    // The file changes after the first read. The same text afterwards proves that the kept value
    // is used and the file is not read again.
    root.write("proc/meminfo", "MemTotal: 4096 kB\n");
    EXPECT_EQ(profile.totalMemory(), QStringLiteral("2.10 MB"));
    // Setting no value clears the kept one, so the next getter goes back to the file. Setting a
    // text, as below, is passed on to features() word for word.
    profile.setTotalMemory(std::nullopt);
    EXPECT_EQ(profile.totalMemory(), QStringLiteral("4.19 MB"));
    profile.setTotalMemory(QStringLiteral("lots"));
    EXPECT_EQ(profile.features().at(QStringLiteral("Total Memory")), QStringLiteral("lots"));
}

TEST(SystemProfileTests, ConsoleBudgetCountsFromTheNewestAndKeepsTheLineThatCrossesIt)
{
    // The console query goes by the application's name, so without this there would be no known
    // identifier to compare at the end of the loop.
    const NamedApplication application(QStringLiteral("Vellora"));
    const std::vector<ConsoleMessage> messages{messageOfLineLength(1500, 0), messageOfLineLength(800, 1), messageOfLineLength(100, 2)};
    // Lines are counted from the newest back, and the line that reaches past the budget is still
    // kept. With 2000: 100, then 900, then 2400, so all three stay. With 850: 100, then 900, and
    // the oldest is dropped. With 50 the newest alone is already past it. A budget of 0 means no
    // limit. The kept lines are still listed oldest first.
    const struct {
        int budget;
        std::vector<int> lineLengths;
    } cases[] = {
        {2000, {1500, 800, 100}},
        {850, {800, 100}},
        {50, {100}},
        {0, {1500, 800, 100}},
    };
    for (const auto& entry : cases) {
        auto console = std::make_shared<FakeConsole>(messages);
        QYSystemProfile profile(sourcesUnder("/", console));
        profile.consoleLogLength = entry.budget;
        const QString text = profile.retrieveConsoleLog();
        std::vector<int> lengths;
        // Splitting takes away the line break, which counts towards a line's length, so one is
        // added back.
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lengths.push_back(static_cast<int>(line.size()) + 1);
        EXPECT_EQ(lengths, entry.lineLengths) << "budget " << entry.budget;
        EXPECT_EQ(console->askedFor, QStringLiteral("Vellora"));
    }
}

TEST(SystemProfileTests, ConsoleSkipsMessagesWithoutTextAndNeverQueriesWithoutAName)
{
    // A line needs a time and a text, so the first two messages are dropped. The third has no
    // sender and is still kept, with an empty one in its place.
    auto console = std::make_shared<FakeConsole>(std::vector<ConsoleMessage>{
        {noon, QStringLiteral("Vellora"), std::nullopt},
        {std::nullopt, QStringLiteral("Vellora"), QStringLiteral("no time")},
        {noon, std::nullopt, QStringLiteral("Export finished")},
    });
    {
        // Lives in a block of its own so that the old application name is back before the second
        // half begins.
        const NamedApplication application(QStringLiteral("Vellora"));
        QYSystemProfile profile(sourcesUnder("/", console));
        EXPECT_EQ(profile.retrieveConsoleLog(), QYSystemProfile::consoleLine(noon, QString(), QStringLiteral("Export finished")));
    }
    // The first half has made a query, so the record must be cleared, or the last check would see
    // that older one.
    console->askedFor.reset();
    QYSystemProfile::Sources unnamed = sourcesUnder("/", console);
    // The bundle has an identifier but no information to take a name from. The profile must then
    // return nothing without even asking the source.
    unnamed.application = platform::Bundle(QStringLiteral("com.orvalent.vellora"), {}, QStringLiteral("/nonexistent"));
    QYSystemProfile profile(unnamed);
    EXPECT_EQ(profile.retrieveConsoleLog(), QString());
    EXPECT_FALSE(console->askedFor);
}

TEST(SystemProfileTests, JournalWithoutAnIdentifierGivesNothing)
{
    JournalConsoleSource journal;
    // No identifier must mean no messages, and not the messages of every program in the journal.
    EXPECT_TRUE(journal.messages(QDateTime::currentDateTime().addDays(-1), QString()).empty());
    // Whatever this machine's journal holds, our identifier's messages read without error.
    const auto messages = journal.messages(QDateTime::currentDateTime().addSecs(-60), QStringLiteral("vellora-tests-unused-identifier"));
    EXPECT_TRUE(messages.empty());
}

TEST(SystemProfileTests, ALongSessionsConsoleTextEndsWithItsNewestMessage)
{
    quillory_testing::PrivateJournal journal;
    if (!journal.available())
        GTEST_SKIP() << "a journal daemon of the test's own cannot run here (it needs root)";
    const QString identifier = journal.name() + QStringLiteral("-sender");
    // Set a second back, so that the first entry cannot fall before the start of the range.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    // Must be more than JournalConsoleSource::entryLimit, or the size check below cannot hold.
    // Were that limit 5000, the messages returned would run from entry 15000 to entry 19999.
    constexpr int written = 20000;
    for (int entry = 0; entry < written; ++entry)
        ASSERT_TRUE(journal.send(identifier, QStringLiteral("entry %1").arg(entry)));

    auto console = std::make_shared<JournalConsoleSource>(journal.name());
    const QString newest = QStringLiteral("entry %1").arg(written - 1);
    std::vector<ConsoleMessage> messages;
    // Sending does not wait until an entry can be read, so the source is asked again until the
    // newest one is last. `messages` is filled anew on each attempt and keeps the final result for
    // the checks that follow.
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] {
        messages = console->messages(start, identifier);
        return !messages.empty() && messages.back().message == newest;
    }, 60000));
    // The newest entries, oldest first, up to the limit.
    ASSERT_EQ(messages.size(), JournalConsoleSource::entryLimit);
    EXPECT_EQ(messages.front().message, QStringLiteral("entry %1").arg(written - int(JournalConsoleSource::entryLimit)));
    EXPECT_EQ(messages.front().sender, identifier);
    // The identifier matches here, so only the start time, which lies in the future, can keep the
    // entries out.
    EXPECT_TRUE(console->messages(QDateTime::currentDateTime().addSecs(5), identifier).empty());

    // The profile asks for the application's name, so that name has to be the one the entries were
    // sent under.
    const NamedApplication application(identifier);
    QYSystemProfile profile(sourcesUnder("/", console));
    profile.setConsoleLogDate(start);
    const QString text = profile.retrieveConsoleLog();
    // The budget drops old lines and not new ones, so the text must end with the last entry. The
    // ": " in front makes sure that the whole message is compared and not just its tail.
    EXPECT_TRUE(text.endsWith(QStringLiteral(": ") + newest + QLatin1Char('\n'))) << text.right(200).toStdString();
}

TEST(SystemProfileTests, AnEntryLargerThanADatagramReachesTheJournal)
{
    quillory_testing::PrivateJournal journal;
    if (!journal.available())
        GTEST_SKIP() << "a journal daemon of the test's own cannot run here (it needs root)";
    const QString identifier = journal.name() + QStringLiteral("-large");
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    // 300 * 1024 letters are 307,200 bytes, plus 12 for the words in front.
    const QString large = QStringLiteral("large entry ") + QString(300 * 1024, QLatin1Char('x'));
    ASSERT_TRUE(journal.send(identifier, large));
    // A short entry sent second gives the wait a text to look for that does not depend on how much
    // of the large one a reader gets.
    ASSERT_TRUE(journal.send(identifier, QStringLiteral("after it")));

    JournalConsoleSource console(journal.name());
    std::vector<ConsoleMessage> messages;
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] {
        messages = console.messages(start, identifier);
        return !messages.empty() && messages.back().message == QStringLiteral("after it");
    }, 20000));
    // Exactly two: the large entry was neither lost nor split into several.
    ASSERT_EQ(messages.size(), 2u);
    // A reader may get a long field cut to its threshold, never another entry's text.
    EXPECT_TRUE(messages.front().message.value_or(QString()).startsWith(QStringLiteral("large entry xxx")));
}

TEST(SystemProfileTests, TheApplicationsDiagnosticsAreItsReportsConsoleTextAndStillGoToTheirStream)
{
    quillory_testing::PrivateJournal journal;
    if (!journal.available())
        GTEST_SKIP() << "a journal daemon of the test's own cannot run here (it needs root)";
    const QString identifier = journal.name() + QStringLiteral("-application");
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    // Holds for the whole process until the call with an empty identifier below.
    platform::reportDiagnosticsToJournal(identifier.toStdString(), journal.name().toStdString());
    testing::internal::CaptureStderr();
    platform::reportDiagnostic(platform::DiagnosticStream::standardError, "Frame 12 could not be read.");
    // A reason in the image library's own words may hold a line break.
    platform::reportDiagnostic(platform::DiagnosticStream::standardError, "The export failed:\nInvalid video settings");
    const std::string printed = testing::internal::GetCapturedStderr();
    // Switched off before the first assertion that can end the test, so that later diagnostics do
    // not go on to this journal.
    platform::reportDiagnosticsToJournal({});
    // A report is printed with a line break after it, and a break inside its text stays where it
    // is.
    EXPECT_EQ(printed, "Frame 12 could not be read.\nThe export failed:\nInvalid video settings\n");

    const NamedApplication application(identifier);
    QYSystemProfile profile(sourcesUnder("/", std::make_shared<JournalConsoleSource>(journal.name())));
    profile.setConsoleLogDate(start);
    QString text;
    // Each attempt asks the console anew: unlike the hardware facts, this text is not kept from
    // the first call.
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] {
        text = profile.retrieveConsoleLog();
        return text.contains(QLatin1String("Invalid video settings"));
    }, 20000)) << text.toStdString();
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two reports give three lines, as the second holds a break. Its continuation has no time or
    // sender in front, so the third line can be compared whole, while the first two are compared
    // by their ends.
    ASSERT_EQ(lines.size(), 3) << text.toStdString();
    EXPECT_TRUE(lines[0].endsWith(identifier + QStringLiteral(": Frame 12 could not be read."))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(identifier + QStringLiteral(": The export failed:"))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("Invalid video settings"));
}

TEST(SystemProfileTests, PreferencesTextLeavesOutPersonalKeysFilesAndExcludedKeys)
{
    // These are the shared preferences, so the keys are removed at the end. The checks in between
    // are all EXPECTs, which do not leave the function, so a failed one still reaches that
    // removal.
    auto& defaults = platform::UserDefaults::standard();
    defaults.setObject("VoxtrelUserName", QStringLiteral("Ada Lovelace"));
    defaults.setObject("VoxtrelUserEmail", QStringLiteral("ada@example.com"));
    defaults.setObject("LastExportDestinationURL", QUrl::fromLocalFile(QStringLiteral("/home/ada/Movies")));
    defaults.setObject("LastImportFolders", platform::PropertyListValue::Array{QStringLiteral("/home/ada/Pictures/trip")});
    defaults.setBool("PrefersRecursiveImport", true);
    defaults.setInteger("LastContentEncodingFPS", 24);

    QYSystemProfile profile(QYSystemProfile::Sources{});
    const QString text = profile.retrievePreferences();
    // A true flag is written as 1, in the same form as a number.
    EXPECT_TRUE(text.contains(QLatin1String("PrefersRecursiveImport = 1;"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("LastContentEncodingFPS = 24;")));
    // Looks for values as well as keys: the path's beginning covers both the export address and
    // the folder inside the import list.
    for (const char* secret : {"VoxtrelUserName", "Ada", "ada@example.com", "/home/ada", "LastExportDestinationURL"})
        EXPECT_FALSE(text.contains(QLatin1String(secret))) << secret;

    // Takes effect on the next call for the same profile. A key that the preferences do not hold
    // changes nothing.
    profile.addExcludedPreferencesKeys({QStringLiteral("PrefersRecursiveImport"), QStringLiteral("NoSuchKey")});
    const QString narrowed = profile.retrievePreferences();
    EXPECT_FALSE(narrowed.contains(QLatin1String("PrefersRecursiveImport")));
    EXPECT_TRUE(narrowed.contains(QLatin1String("LastContentEncodingFPS = 24;")));

    for (const char* key : {"VoxtrelUserName", "VoxtrelUserEmail", "LastExportDestinationURL", "LastImportFolders", "PrefersRecursiveImport", "LastContentEncodingFPS"})
        defaults.removeObjectForKey(key);
}

TEST(SystemProfileTests, TakesTheConfigurationsReportOptions)
{
    ReleaseConfiguration configuration;
    // Differs from the 2000 of a fresh profile, so the check cannot pass unless the value was
    // taken over.
    configuration.feedbackConsoleLength = 500;
    configuration.feedbackConsoleLogDate = noon;
    configuration.feedbackExcludedKeys.push_back(QStringLiteral("LastExportDestinationURL"));
    QYSystemProfile profile(QYSystemProfile::Sources{});
    profile.takeReportOptions(configuration);
    EXPECT_EQ(profile.consoleLogLength, 500);
    EXPECT_EQ(profile.consoleLogDate(), noon);
    // A fresh profile excludes no keys, so the two lists are equal whether the configuration's
    // keys are added or put in place of the old ones.
    EXPECT_EQ(profile.excludedPreferencesKeys(), configuration.feedbackExcludedKeys);
}

TEST(SystemProfileTests, BundleFactsFallBackInOrder)
{
    using Dictionary = platform::PropertyListValue::Dictionary;
    const auto bundle = [](Dictionary information) { return platform::Bundle(QStringLiteral("id"), std::move(information), QStringLiteral("/nonexistent")); };
    const Dictionary all{{QStringLiteral("CFBundleVersion"), QStringLiteral("412")}, {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4")},
        {QStringLiteral("CFBundleLongVersionString"), QStringLiteral("1.4.2")}};
    // The long version wins, then the short one, then CFBundleVersion: 1.4.2, then 1.4, then 412
    // as the better ones are taken away. With none of them there is no value.
    EXPECT_EQ(QYSystemProfile::bundleBestVersion(bundle(all)), QStringLiteral("1.4.2"));
    Dictionary noLong = all;
    noLong.erase(QStringLiteral("CFBundleLongVersionString"));
    EXPECT_EQ(QYSystemProfile::bundleBestVersion(bundle(noLong)), QStringLiteral("1.4"));
    EXPECT_EQ(QYSystemProfile::bundleBestVersion(bundle({{QStringLiteral("CFBundleVersion"), QStringLiteral("412")}})), QStringLiteral("412"));
    EXPECT_FALSE(QYSystemProfile::bundleBestVersion(bundle({})));
    // A missing feed address gives an empty text, while a missing version gives no value, so the
    // two are tested for in different ways.
    EXPECT_EQ(QYSystemProfile::bundleUpdateFeedURL(bundle({})), QString());
    EXPECT_EQ(QYSystemProfile::extendedBundleName(bundle({{QStringLiteral("CFBundleName"), QStringLiteral("Vellora")}})),
        QStringLiteral("Vellora ") + QYSystemProfile::platform() + QStringLiteral(" (") + QYSystemProfile::device() + QLatin1Char(')'));
}

TEST(SystemProfileTests, SandboxIsToldByItsVariable)
{
    // The environment that starts the tests may have the variable set, so the check for "not
    // sandboxed" has to clear it first.
    qunsetenv(QYSystemProfile::sandboxVariable);
    EXPECT_FALSE(QYSystemProfile::isSandboxingEnabled());
    qputenv(QYSystemProfile::sandboxVariable, "container");
    EXPECT_TRUE(QYSystemProfile::isSandboxingEnabled());
    qunsetenv(QYSystemProfile::sandboxVariable);
}
