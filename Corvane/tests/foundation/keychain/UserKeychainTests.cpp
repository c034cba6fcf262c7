/*
 * Checks a store for texts, bytes, numbers and archived objects that are kept by the desktop's
 * Secret Service under a service name and a key. The fixture starts a private session bus, which
 * keeps the tests away from the user's own secrets. Since a process stays on its first bus, tests
 * can meet each other's items; each therefore uses its own service name and clears it at the end.
 * Stored items are counted through platform::Keychain, not through the class being tested. The
 * death test covers the case where no Secret Service answers.
 */
#include "Corvane/foundation/keychain/UserKeychain.h"

#include "Platform/desktop/Keychain.h"
#include "Platform/foundation/IndexSetSecureCoding.h"
#include "testing/PrivateSessionBus.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

using corvane::UserKeychain;
using Access = UserKeychain::Access;
using Key = UserKeychain::Key;

namespace {

// Tests that need a working Secret Service derive from this; those that do not use plain TEST.
class UserKeychainTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The result is an error text, empty on success. A fatal failure in SetUp makes googletest
        // skip the test body, so no test goes on without its bus.
        const auto failure = vellora_testing::startPrivateSessionBus(true);
        ASSERT_EQ(failure, "");
    }

    // Only the service is filled in, so the list takes in every account of that service, whatever
    // its other attributes.
    static QStringList accounts(const QString& service) { return platform::Keychain::accounts({service, {}, {}, {}, {}}); }
};

// Every file below the folder, so a test can tell that nothing was written.
QStringList filesBelow(const QString& folder)
{
    // Hidden files are included, since a store could well use a dot file. A folder that does not
    // exist gives an empty list too.
    QStringList files;
    QDirIterator walk(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext())
        files.append(walk.next());
    return files;
}

} // namespace

TEST_F(UserKeychainTest, StoresUpdatesReadsListsAndDeletesTextAndNumbers)
{
    UserKeychain keychain("com.orvalent.vellora.tests.numbers");
    const Key count("count");
    EXPECT_FALSE(keychain.hasValue(count));
    EXPECT_FALSE(keychain.remove(count)) << "nothing to delete yet";

    // The type is spelled out because set has overloads for several kinds of number.
    ASSERT_TRUE(keychain.set(std::int64_t{42}, count));
    EXPECT_EQ(keychain.integer(count), 42);
    EXPECT_EQ(keychain.doubleValue(count), 42.0);
    EXPECT_NE(keychain.string(count), QString("42")) << "a number is stored as an archive, not as its digits";

    ASSERT_TRUE(keychain.set(std::int64_t{43}, count)) << "a second value for the key updates the item";
    EXPECT_EQ(keychain.integer(count), 43);
    EXPECT_EQ(accounts(keychain.serviceName()), QStringList{"count"}) << "one item, not two";

    const Key ratio("ratio");
    ASSERT_TRUE(keychain.set(2.5, ratio));
    ASSERT_TRUE(keychain.set(true, Key("flag")));
    ASSERT_TRUE(keychain.set(0.25f, Key("quarter")));
    EXPECT_EQ(keychain.doubleValue(ratio), 2.5);
    // Numbers can be read back as another numeric type; going from 2.5 to an integer drops the
    // fraction.
    EXPECT_EQ(keychain.integer(ratio), 2);
    EXPECT_EQ(keychain.boolValue(Key("flag")), true);
    EXPECT_EQ(keychain.floatValue(Key("quarter")), 0.25f);

    const Key password("password");
    ASSERT_TRUE(keychain.set(QString("s3cret ünïcode"), password));
    EXPECT_EQ(keychain.string(password), QString("s3cret ünïcode"));
    EXPECT_FALSE(keychain.integer(password)) << "a text is no archived number";
    // These two bytes replace the text under the same key. Reading them as a string fails, but the
    // raw data stays available.
    ASSERT_TRUE(keychain.set(QByteArray("\xff\xfe", 2), password));
    EXPECT_FALSE(keychain.string(password)) << "not valid UTF-8";
    EXPECT_TRUE(keychain.dataRef(password).has_value());

    ASSERT_TRUE(keychain.setObject(platform::IndexSet{1, 4}, Key("rows")));
    EXPECT_EQ(keychain.object<platform::IndexSet>(Key("rows")), (platform::IndexSet{1, 4}));
    // The item exists but holds an archived number, so asking for another class gives nothing
    // instead of a wrong object.
    EXPECT_FALSE(keychain.object<platform::IndexSet>(count));

    // The names come back sorted, not in the order of storing: ratio was stored second and stands
    // fifth.
    EXPECT_EQ(accounts(keychain.serviceName()), (QStringList{"count", "flag", "password", "quarter", "ratio", "rows"}));
    EXPECT_TRUE(keychain.remove(count));
    EXPECT_FALSE(keychain.hasValue(count));
    EXPECT_TRUE(keychain.removeAllKeys());
    EXPECT_TRUE(accounts(keychain.serviceName()).isEmpty());
    // Like remove, this reports false when there was nothing to delete, so false need not mean
    // that the service failed.
    EXPECT_FALSE(keychain.removeAllKeys());
}

TEST_F(UserKeychainTest, LevelsChooseWhichItemsAReadFinds)
{
    UserKeychain keychain("com.orvalent.vellora.tests.levels");
    UserKeychain other("com.orvalent.vellora.tests.other");
    ASSERT_TRUE(keychain.set(QString("late"), Key("token"), Access::afterFirstUnlock));
    ASSERT_TRUE(keychain.set(QString("default"), Key("plain")));
    // The same key under a second service name is a separate item, which must survive the clearing
    // of the first service.
    ASSERT_TRUE(other.set(QString("kept"), Key("token")));

    EXPECT_EQ(keychain.string(Key("token")), QString("late")) << "without a level any level is found";
    EXPECT_EQ(keychain.string(Key("token"), Access::afterFirstUnlock), QString("late"));
    // A level given to a read has to match the stored one; an item with another level counts as
    // absent.
    EXPECT_FALSE(keychain.string(Key("token"), Access::whenUnlocked));
    EXPECT_EQ(keychain.string(Key("plain"), Access::whenUnlocked), QString("default")) << "stored as whenUnlocked";

    EXPECT_TRUE(keychain.removeAllKeys());
    EXPECT_EQ(other.string(Key("token")), QString("kept")) << "other services keep their items";
    EXPECT_TRUE(other.removeAllKeys());
}

TEST_F(UserKeychainTest, WritersOfOneKeyAtOnceLeaveOneItem)
{
    UserKeychain keychain("com.orvalent.vellora.tests.writers");
    const Key shared("shared");
    constexpr int writers = 4;
    constexpr int writes = 8;
    std::atomic<int> stored = 0;
    std::vector<std::thread> threads;
    for (int writer = 0; writer < writers; ++writer) {
        // The writer number is captured by value because the loop goes on changing it. Everything
        // else is shared by reference, including the one keychain object, and outlives the threads
        // because they are joined below.
        threads.emplace_back([&, writer] {
            for (int write = 0; write < writes; ++write) {
                // The value tells who wrote it and when: writer 2 stores 207 in its last round,
                // and 207 % 100 gives back round 7. This works as long as writes is at most 100.
                if (keychain.set(std::int64_t{writer * 100 + write}, shared))
                    ++stored;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // All 32 calls must succeed; losing a race to another writer is no excuse for a failure.
    EXPECT_EQ(stored, writers * writes);
    EXPECT_EQ(accounts(keychain.serviceName()), QStringList{"shared"});
    const auto value = keychain.integer(shared);
    ASSERT_TRUE(value.has_value());
    // Each thread writes its rounds in order, so whichever write lands last overall is the final
    // one of its thread, ending in 7.
    EXPECT_EQ(*value % 100, writes - 1) << "the item holds some writer's last value";
    EXPECT_TRUE(keychain.removeAllKeys());
}

TEST(UserKeychain, AccessLevelsAndKeys)
{
    EXPECT_EQ(UserKeychain::allAccessLevels().size(), 5u);
    // The attribute value is dereferenced unchecked, so a level without one, such as always below,
    // must not be in this list.
    for (const auto level : UserKeychain::allAccessLevels())
        EXPECT_EQ(UserKeychain::accessFromAttributeValue(*UserKeychain::attributeValue(level)), level);
    EXPECT_EQ(UserKeychain::accessFromAttributeValue("whenUnlocked"), Access::whenUnlocked);
    EXPECT_FALSE(UserKeychain::attributeValue(Access::always));
    EXPECT_FALSE(UserKeychain::accessFromAttributeValue("sometimes"));
    EXPECT_EQ(Key("a"), Key("a"));
    // Equal keys must hash alike, or unordered containers would not find them.
    EXPECT_EQ(std::hash<Key>()(Key("a")), std::hash<Key>()(Key("a")));
    EXPECT_FALSE(UserKeychain("service").enableSynchronization());
}

// The child's exit code tells the cases apart: 2 if the bus did not start, 1 if a call succeeded
// or a file appeared, 0 if all is as expected. The error text on stderr must match too, so failing
// silently is not enough. Googletest runs suites whose names end in DeathTest ahead of the others,
// so the child is forked before the fixture has tied this process to a bus.
TEST(UserKeychainDeathTest, WithoutASecretServiceEveryCallFailsAndNothingIsWritten)
{
    // A process of its own: a process's first session bus is the one it keeps.
    EXPECT_EXIT(
        {
            if (!vellora_testing::startPrivateSessionBus(false).empty())
                std::exit(2);
            const QString data = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
            const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
            UserKeychain keychain("com.orvalent.vellora.tests.none");
            const Key key("password");
            const bool allFailed = !keychain.set(QString("secret"), key) && !keychain.set(std::int64_t{1}, key)
                && !keychain.hasValue(key) && !keychain.string(key) && !keychain.remove(key) && !keychain.removeAllKeys();
            const bool nothingWritten = filesBelow(data).isEmpty() && filesBelow(config).isEmpty();
            std::exit(allFailed && nothingWritten ? 0 : 1);
        },
        testing::ExitedWithCode(0), "UserKeychain: Secret Service: cannot");
}
