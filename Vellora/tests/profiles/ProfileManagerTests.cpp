/*
 * Exercises the manager of the profile list: the operations on the list and the editions they
 * post, the loading and saving through the user defaults, and the treatment of a stored list that
 * does not decode. Loading and saving run in the background, so the tests call settle() before
 * they look at a result. The stored list is shared by the whole process, and the fixture clears it
 * around its tests. Damaged lists are made by saving a good one and altering its JSON, and a limit
 * on file size plays the full disk. The last test kills child processes while they save and reads
 * what they left.
 */
#include "Vellora/profiles/ProfileManager.h"

#include "Corvane/foundation/coding/JSONDecoder.h"
#include "Corvane/foundation/coding/JSONEncoder.h"
#include "Platform/foundation/BackgroundWork.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/foundation/UserDefaultsFile.h"
#include "testing/FileSizeLimit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

using vellora::Profile;
using vellora::ProfileManager;

namespace {

std::shared_ptr<Profile> named(const QString& name)
{
    auto profile = std::make_shared<Profile>();
    profile->setName(name);
    return profile;
}

// The names are the starting indices, so the names after an operation show how the list was
// rearranged. A second call begins at "0" again, which is why appending two to five ends in "0",
// "1".
std::vector<std::shared_ptr<Profile>> namedProfiles(int count)
{
    std::vector<std::shared_ptr<Profile>> profiles;
    for (int index = 0; index < count; ++index)
        profiles.push_back(named(QString::number(index)));
    return profiles;
}

// Serves the main loop until the managers' reads and writes have ended and
// handed their results over.
void settle()
{
    // ASSERT_TRUE returns from this function only. If the work has not ended after 20 seconds the
    // test is marked as failed, but the caller goes on.
    ASSERT_TRUE(platform::finishBackgroundWork(std::chrono::seconds(20)));
}

QStringList names(const ProfileManager& manager)
{
    QStringList result;
    for (const auto& profile : manager.profiles())
        result << profile->name();
    return result;
}

// Reads the stored list itself, not the one a manager holds in memory, so that the two can be
// compared.
QStringList storedNames()
{
    QStringList result;
    for (const auto& profile : ProfileManager::loadProfiles())
        result << profile->name();
    return result;
}

// Records the editions a manager posts.
class PostedProfileEditions {
public:
    // Observes this one manager, so the posts of others are not recorded. The observer holds a
    // pointer to this object, which must therefore stay where it was built.
    explicit PostedProfileEditions(const ProfileManager& manager)
        : token(platform::NotificationCenter::defaultCenter().addObserver(
            ProfileManager::didChangeProfilesNotification(), &manager, [this](const platform::Notification& note) {
                const auto edition = ProfileManager::edition(note);
                // A notification without an edition is written down as well, so it fails the
                // comparison instead of passing unseen.
                descriptions.push_back(edition ? edition->description() : "no edition");
            }))
    {
    }
    // Ends the observation before the object goes; a later post would otherwise reach a destroyed
    // list.
    ~PostedProfileEditions() { platform::NotificationCenter::defaultCenter().removeObserver(token); }

    std::vector<std::string> descriptions;

private:
    // Declared after the descriptions, because members are built in order of declaration: the list
    // must exist before the observer that fills it is registered.
    platform::NotificationCenter::ObserverToken token;
};

class ProfileManagerTest : public ::testing::Test {
protected:
    // The stored list outlives the managers, so it is cleared before a test as well as after it,
    // whatever ran earlier in this process.
    void SetUp() override { platform::UserDefaults::standard().removeObjectForKey(ProfileManager::userDefaultsKey()); }
    void TearDown() override { platform::UserDefaults::standard().removeObjectForKey(ProfileManager::userDefaultsKey()); }
};

// One operation on a list of count profiles named by their index, with the selection set
// beforehand.
struct OperationCase {
    const char* what;
    int count;
    platform::IndexSet selection;
    std::function<void(ProfileManager&)> operation;
    // The exact descriptions in order; an empty list means that the operation must post nothing.
    std::vector<std::string> posted;
    // Indices into the list after the operation. A selection follows its profile: sorting three
    // profiles in descending order takes the selected "0" from index 0 to 2.
    platform::IndexSet selectionAfter;
    QStringList namesAfter;
};

// The cases fix the rules at the edges. Previous steps from the first selected index and next from
// the last, and both stop at the ends: with {1, 4} of six, previous by 3 is held at 0 and next by
// 3 at 5. The extreme steps must not overflow. Writing the current selection through setSelection
// posts a reload, while select stays silent.
TEST_F(ProfileManagerTest, EachOperationPostsOneEditionWithTheNewSelection)
{
    // The target of a move counts positions before the profile is taken out: moving index 0 of
    // three to 3 means past the end, and the profile lands at index 2.
    const std::vector<OperationCase> cases{
        {"append two to five", 5, {}, [](auto& m) { m.append(namedProfiles(2)); }, {"insert(count: 2, at: 5)"}, {},
            {"0", "1", "2", "3", "4", "0", "1"}},
        {"append nothing", 5, {}, [](auto& m) { m.append({}); }, {}, {}, {"0", "1", "2", "3", "4"}},
        {"insert outside the list", 2, {}, [](auto& m) { m.insert(namedProfiles(1), 3); }, {}, {}, {"0", "1"}},
        {"select the last when it is selected", 5, {4}, [](auto& m) { m.selectLastProfile(); }, {}, {4}, {"0", "1", "2", "3", "4"}},
        {"select the last", 5, {1, 2}, [](auto& m) { m.selectLastProfile(); }, {"select(selection: {4})"}, {4},
            {"0", "1", "2", "3", "4"}},
        {"previous by 3", 6, {1, 4}, [](auto& m) { m.selectPrevious(3); }, {"select(selection: {0})"}, {0}, {"0", "1", "2", "3", "4", "5"}},
        {"next by 3", 6, {1, 4}, [](auto& m) { m.selectNext(3); }, {"select(selection: {5})"}, {5}, {"0", "1", "2", "3", "4", "5"}},
        {"next by the largest step", 6, {1}, [](auto& m) { m.selectNext(std::numeric_limits<long long>::max()); },
            {"select(selection: {5})"}, {5}, {"0", "1", "2", "3", "4", "5"}},
        {"previous by the smallest step", 6, {1}, [](auto& m) { m.selectPrevious(std::numeric_limits<long long>::min()); }, {}, {1},
            {"0", "1", "2", "3", "4", "5"}},
        {"remove the selected", 4, {0, 2}, [](auto& m) { m.removeSelectedProfiles(); }, {"remove(at: {0, 2})"}, {}, {"1", "3"}},
        {"set the same profiles", 3, {1}, [](auto& m) { m.setProfiles(m.profiles()); }, {"reload(selection: {})"}, {}, {"0", "1", "2"}},
        {"write the current selection", 3, {1}, [](auto& m) { m.setSelection(platform::IndexSet{1}); }, {"reload(selection: {1})"}, {1},
            {"0", "1", "2"}},
        {"select the current selection", 3, {1}, [](auto& m) { m.select(platform::IndexSet{1}); }, {}, {1}, {"0", "1", "2"}},
        {"move the first to the end", 3, {0}, [](auto& m) { m.moveSelectedProfiles(3); }, {"move(from: {0}, to: 3)"}, {2},
            {"1", "2", "0"}},
        {"sort descending", 3, {0}, [](auto& m) { m.sort([](const Profile& a, const Profile& b) { return a.name() > b.name(); }); },
            {"reload(selection: {2})"}, {2}, {"2", "1", "0"}},
        {"reverse", 3, {1}, [](auto& m) { m.reverse(); }, {"reload(selection: {1})"}, {1}, {"2", "1", "0"}},
    };
    for (const auto& operationCase : cases) {
        ProfileManager manager;
        // Lets the reading of the stored list end first, so that it can neither join the profiles
        // set next nor post while the operation is recorded.
        settle();
        manager.setProfiles(namedProfiles(operationCase.count));
        manager.select(operationCase.selection);
        // Created only after the list and the selection are set, since setting them may post
        // editions of its own.
        PostedProfileEditions posted(manager);
        operationCase.operation(manager);
        EXPECT_EQ(posted.descriptions, operationCase.posted) << operationCase.what;
        EXPECT_EQ(manager.selection(), operationCase.selectionAfter) << operationCase.what;
        EXPECT_EQ(names(manager), operationCase.namesAfter) << operationCase.what;
    }
}

TEST_F(ProfileManagerTest, StartsFromTheStoredListAndOnlySaveWritesIt)
{
    {
        ProfileManager empty;
        settle();
        EXPECT_FALSE(empty.hasProfiles());
    }
    // A stored value of the wrong type, a string where data is expected, must give an empty list
    // as a missing value does.
    platform::UserDefaults::standard().setObject(ProfileManager::userDefaultsKey(), platform::PropertyListValue(QStringLiteral("not data")));
    {
        ProfileManager notData;
        settle();
        EXPECT_FALSE(notData.hasProfiles());
    }

    ProfileManager first;
    settle();
    first.setProfiles(namedProfiles(3));
    first.select(platform::IndexSet{2});
    settle();
    // No data means that no list was written; the string stored above does not count as data.
    EXPECT_EQ(platform::UserDefaults::standard().dataForKey(ProfileManager::userDefaultsKey()), std::nullopt)
        << "changes are not saved until asked";
    first.save();
    settle();

    ProfileManager second;
    settle();
    EXPECT_EQ(names(second), (QStringList{"0", "1", "2"}));
    // Index 2 was selected when the list was saved, so this shows that the selection is not stored
    // with it.
    EXPECT_TRUE(second.selection().isEmpty());
    EXPECT_EQ(second.takeUnreportedSetAsideFile(), std::nullopt);
}

TEST_F(ProfileManagerTest, AStoredListThatDoesNotDecodeIsKeptAsideAndNamedOnceAndOnlyItsBadProfilesAreLeftOut)
{
    // Two good profiles around one whose rate is out of range and one that lacks its settings.
    {
        ProfileManager saved;
        saved.setProfiles(namedProfiles(3));
        saved.save();
        // The save has to end here, because the stored data is dereferenced next and is nullopt
        // until then.
        settle();
    }
    corvane::Json list = corvane::JSONDecoder::parse(*platform::UserDefaults::standard().dataForKey(ProfileManager::userDefaultsKey()));
    // Still a number, so the type is right and only the range is wrong.
    list[1]["edition"]["content_encoding"]["fps"] = 1e6;
    // Appends one object with a name and a description but no edition, the fourth entry of the
    // list.
    list.push_back({{"name", "Dawn"}, {"description", ""}});
    const QByteArray damaged = QByteArray::fromStdString(list.dump());
    // Put into the defaults directly, since a manager would only store profiles that encode well.
    platform::UserDefaults::standard().setObject(ProfileManager::userDefaultsKey(), platform::PropertyListValue(damaged));

    ProfileManager manager;
    settle();
    EXPECT_EQ(names(manager), (QStringList{"0", "2"}));
    const auto kept = manager.takeUnreportedSetAsideFile();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(manager.takeUnreportedSetAsideFile(), std::nullopt) << "the user is told once";
    QFile file(*kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The copy holds the bytes as they were stored, including the profiles that could not be read.
    EXPECT_EQ(file.readAll(), damaged);
    // The fixture clears only the stored value, so the test removes the copy itself.
    QFile::remove(*kept);
}

TEST_F(ProfileManagerTest, SavesAskedBeforeTheListIsReadOrWhileOneIsWrittenEachEndWithTheNewestWholeListStored)
{
    {
        ProfileManager saved;
        settle();
        saved.setProfiles(namedProfiles(2));
        saved.save();
        settle();
    }
    std::vector<std::optional<std::string>> outcomes;
    // Notes each outcome by reference to a local list, so the saves must have settled before the
    // test ends.
    const auto noteOutcome = [&](const std::optional<std::string>& failure) { outcomes.push_back(failure); };
    ProfileManager manager;
    // Before the stored list has joined.
    manager.append({named("New")});
    manager.save(noteOutcome);
    settle();
    // The stored profiles come first although "New" was appended before they were read: the loaded
    // list joins in front of it.
    EXPECT_EQ(names(manager), (QStringList{"0", "1", "New"}));
    EXPECT_EQ(storedNames(), names(manager)) << "the stored profiles are kept";

    // There is no settle() between the rounds, so later saves are asked for while an earlier one
    // may still be running.
    for (int round = 0; round < 5; ++round) {
        manager.append({named(QStringLiteral("Later %1").arg(round))});
        manager.save(noteOutcome);
    }
    settle();
    // One save before the list was read and five in the loop make six outcomes: each call hears
    // back once, and nullopt means stored.
    EXPECT_EQ(outcomes, std::vector<std::optional<std::string>>(6, std::nullopt));
    std::vector<vellora::ProfileRecord> records;
    for (const auto& profile : manager.profiles())
        records.push_back(profile->record());
    // Compares the bytes with a separate encoding of the manager's profiles, so an older list or
    // another layout would fail.
    EXPECT_EQ(platform::UserDefaults::standard().dataForKey(ProfileManager::userDefaultsKey()),
        corvane::JSONEncoder(corvane::JSONEncoder::prettyPrinted).encode(records))
        << "the newest list, stored as pretty-printed JSON";
}

// A stored list of the profiles "0", "1" and "2" whose second one has a rate that is no number.
QByteArray storedListWithAnUnreadableProfile()
{
    {
        ProfileManager saved;
        saved.setProfiles(namedProfiles(3));
        saved.save();
        settle();
    }
    corvane::Json list = corvane::JSONDecoder::parse(*platform::UserDefaults::standard().dataForKey(ProfileManager::userDefaultsKey()));
    // A string where a number is expected, so this profile fails by its type and its neighbours
    // still decode.
    list[1]["edition"]["content_encoding"]["fps"] = "fast";
    const QByteArray damaged = QByteArray::fromStdString(list.dump());
    platform::UserDefaults::standard().setObject(ProfileManager::userDefaultsKey(), platform::PropertyListValue(damaged));
    return damaged;
}

// The copies of damaged lists beside the settings.
QStringList copiesAside()
{
    // Gives full paths in QDir's default order by name, so two results can be compared directly.
    // The tests compare with an earlier result instead of expecting an empty folder, as copies may
    // already lie there.
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vellora"));
    QStringList paths;
    for (const QString& name : folder.entryList({QStringLiteral("Profiles *.json")}, QDir::Files))
        paths << folder.filePath(name);
    return paths;
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, which then fails the comparison with the
    // damaged bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(ProfileManagerTest, ADamagedListIsCopiedAsideOnceAndItsReadableProfilesStoredInItsPlace)
{
    const QByteArray damaged = storedListWithAnUnreadableProfile();
    const QStringList copiesBefore = copiesAside();
    std::optional<QString> kept;
    {
        ProfileManager first;
        settle();
        kept = first.takeUnreportedSetAsideFile();
        // No failure to store means that the readable profiles have replaced the damaged list,
        // which the second manager relies on.
        EXPECT_EQ(first.takeUnreportedStoreFailure(), std::nullopt);
    }
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(contentsOf(*kept), damaged);

    ProfileManager second;
    settle();
    EXPECT_EQ(names(second), (QStringList{"0", "2"}));
    // Had the damaged list stayed in place, this start would have met the same fault and reported
    // a copy again.
    EXPECT_EQ(second.takeUnreportedSetAsideFile(), std::nullopt) << "the second start finds a list that reads";
    EXPECT_EQ(second.takeUnreportedSetAsideFailure(), std::nullopt);
    EXPECT_EQ(copiesAside().size(), copiesBefore.size() + 1) << "one copy";
    QFile::remove(*kept);
}

TEST_F(ProfileManagerTest, ADamagedListThatCannotBeCopiedAsideIsNeverStoredOverAndTheFailureIsTold)
{
    const QByteArray damaged = storedListWithAnUnreadableProfile();
    const QStringList copiesBefore = copiesAside();
    // Declared outside the block because the same manager must outlive the limit and save again
    // once there is room.
    std::unique_ptr<ProfileManager> manager;
    {
        // No file may grow past a few bytes, as on a full disk.
        const vellora_testing::FileSizeLimit full(64);
        // Made while the limit holds, so its attempt to set the damaged list aside fails. The
        // readable profiles are still offered in memory.
        manager = std::make_unique<ProfileManager>();
        settle();
        EXPECT_EQ(names(*manager), (QStringList{"0", "2"}));
        EXPECT_EQ(manager->takeUnreportedSetAsideFile(), std::nullopt);
        const auto failure = manager->takeUnreportedSetAsideFailure();
        ASSERT_TRUE(failure.has_value());
        EXPECT_TRUE(failure->contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << failure->toStdString();
        EXPECT_EQ(manager->takeUnreportedSetAsideFailure(), std::nullopt) << "the user is told once";

        manager->append({named("New")});
        std::optional<std::string> saveFailure;
        // A success is turned into "stored", so that an empty saveFailure can only mean that the
        // callback was never called.
        manager->save([&](const std::optional<std::string>& outcome) { saveFailure = outcome.value_or("stored"); });
        settle();
        ASSERT_TRUE(saveFailure.has_value());
        EXPECT_NE(saveFailure->find("could not be set aside"), std::string::npos) << *saveFailure;
        // Without a copy the stored bytes are the only place where the unreadable profile still
        // exists, so the save must refuse to replace them.
        EXPECT_EQ(platform::UserDefaults::standard().dataForKey(ProfileManager::userDefaultsKey()), damaged)
            << "the list as it was stays stored";
    }
    // The failed attempts must not leave a partial copy behind either.
    EXPECT_EQ(copiesAside(), copiesBefore);

    // Once a copy can be written, the next save writes it first.
    manager->save();
    settle();
    const auto kept = manager->takeUnreportedSetAsideFile();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(contentsOf(*kept), damaged);
    ProfileManager next;
    settle();
    // "New" was appended while nothing could be saved; it was kept in memory and is stored by the
    // later save.
    EXPECT_EQ(names(next), (QStringList{"0", "2", "New"}));
    QFile::remove(*kept);
}

TEST_F(ProfileManagerTest, StartsWhileTheSettingsCannotBeRewrittenUseOneCopyAndTellThatTheReadableProfilesAreNotStored)
{
    const QByteArray damaged = storedListWithAnUnreadableProfile();
    const QStringList copiesBefore = copiesAside();
    std::optional<QString> firstCopy;
    // At first there is room for the copy but not for the settings file,
    // which holds the readable profiles and more; later there is room for neither.
    for (const qint64 room : {qint64(damaged.size()), qint64(64), qint64(64)}) {
        SCOPED_TRACE(room);
        // Each start reads the list that the settings file still holds.
        platform::UserDefaults::standard().setObject(ProfileManager::userDefaultsKey(), platform::PropertyListValue(damaged));
        // Built before the manager and so destroyed after it: the limit still holds while the
        // manager is taken down.
        const vellora_testing::FileSizeLimit full(room);
        ProfileManager manager;
        settle();
        EXPECT_EQ(names(manager), (QStringList{"0", "2"}));
        const auto kept = manager.takeUnreportedSetAsideFile();
        ASSERT_TRUE(kept.has_value());
        if (!firstCopy)
            firstCopy = kept;
        // The second and third starts have no room for a copy, so they must find the one already
        // there and name it instead of reporting a failure.
        EXPECT_EQ(kept, firstCopy) << "the copy of the first start keeps the list";
        EXPECT_EQ(manager.takeUnreportedSetAsideFailure(), std::nullopt);
        // Setting aside and storing are reported apart: here the copy exists, but the readable
        // profiles could not be written in place of the damaged list.
        const auto unstored = manager.takeUnreportedStoreFailure();
        ASSERT_TRUE(unstored.has_value());
        EXPECT_TRUE(unstored->contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << unstored->toStdString();
        EXPECT_EQ(manager.takeUnreportedStoreFailure(), std::nullopt) << "the user is told once";
    }
    EXPECT_EQ(copiesAside().size(), copiesBefore.size() + 1) << "one copy";
    EXPECT_EQ(contentsOf(*firstCopy), damaged);
    QFile::remove(*firstCopy);
}

// The path of the standard settings file under a given configuration folder; the parent uses it to
// find what its child wrote.
std::filesystem::path standardSuiteFile(const QString& configFolder)
{
    return std::filesystem::path(configFolder.toStdString()) / "vellora" / (std::string(platform::UserDefaults::standardSuiteName) + ".json");
}

// Run as a child process by the next test: saves lists of profiles of changing
// length until it is killed.
TEST(ProfileManagerKillTest, DISABLED_SavesUntilKilled)
{
    // Must be set before the manager is made, so that the settings are looked up in the folder the
    // parent chose and not in the one inherited from it.
    qputenv("XDG_CONFIG_HOME", qgetenv("VELLORA_PROFILE_SAVER_CONFIG"));
    ProfileManager manager;
    for (int round = 0;; ++round) {
        // The length runs from 1 to 40 and then drops back to 1, so lists are saved over shorter
        // ones and over a much longer one.
        manager.setProfiles(namedProfiles(1 + round % 40));
        manager.save();
        settle();
    }
}

TEST(ProfileManagerKillTest, AKillDuringASaveAlwaysLeavesAListThatDecodes)
{
    // A folder of its own keeps the killed children away from the settings this process uses.
    const QString configFolder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath("kills");
    // The fixed seed repeats the same series of delays in each run; where in a save the kill falls
    // still depends on timing.
    std::mt19937 random(7);
    for (int kill = 0; kill < 30; ++kill) {
        QProcess saver;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELLORA_PROFILE_SAVER_CONFIG"), configFolder);
        // The temporary home a killed child cannot remove lands inside ours.
        environment.insert(QStringLiteral("TMPDIR"), QDir(configFolder).filePath(QStringLiteral("..")));
        // The saver is the one test the child runs, whatever share of the tests this process runs.
        environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        saver.setProcessEnvironment(environment);
        // The child is this same test program. The filter picks the saver alone, and the extra
        // flag is needed because its DISABLED_ name keeps it out of ordinary runs.
        saver.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=ProfileManagerKillTest.DISABLED_SavesUntilKilled")});
        ASSERT_TRUE(saver.waitForStarted());
        // Let it save at least once, then kill it at a varying moment of its saves.
        const auto file = standardSuiteFile(configFolder);
        // With an error code, last_write_time does not throw for a missing file but returns the
        // smallest time, so the first appearance of the file counts as a change.
        const auto savedAt = [&] {
            std::error_code error;
            return std::filesystem::last_write_time(file, error);
        };
        const auto before = savedAt();
        // Waits at most 1000 times 10 ms, about ten seconds. If the child saved before the first
        // time was taken, its next save ends the wait, as it keeps saving.
        for (int wait = 0; wait < 1000 && savedAt() == before; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 40)(random)));
        saver.kill();
        // The child must be gone before its file is read, or a save could still be under way.
        saver.waitForFinished();
        ASSERT_NE(savedAt(), before) << "the saver never saved";

        // Reads the child's file directly, as the standard defaults of this process belong to
        // another folder.
        platform::UserDefaultsFile stored(file);
        const auto entries = stored.load();
        const auto value = entries.find(QString::fromStdString(ProfileManager::userDefaultsKey()));
        ASSERT_NE(value, entries.end()) << "after kill " << kill;
        // A null pointer means that the entry holds something other than data, so it is checked
        // before the decoding below dereferences it.
        const QByteArray* data = value->second.data();
        ASSERT_NE(data, nullptr);
        EXPECT_NO_THROW(corvane::JSONDecoder().decode<std::vector<vellora::ProfileRecord>>(*data)) << "after kill " << kill;
        // Listed only after the settings were loaded: a kill may leave a temporary file behind,
        // and the load above stands for the next start, which clears it away.
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
            EXPECT_EQ(entry.path().filename(), file.filename()) << "a killed save's temporary is removed at the next start";
    }
}

} // namespace
