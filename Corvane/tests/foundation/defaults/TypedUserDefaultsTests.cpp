/*
 * Checks the typed layer over user defaults, in which a key carries its coder and its default.
 * Reads fall back to the default without storing it, and writes through a key post a notification
 * that names the key. A recorder collects those names and the delivering threads for one store,
 * and take() empties the list so that a test can look at one phase at a time. The fixture works on
 * its own suite, wiped before each test, while the last test clears the application's domain.
 */
#include "Corvane/foundation/defaults/BoolUDC.h"
#include "Corvane/foundation/defaults/EvaluedUserDefaultsKey.h"
#include "Corvane/foundation/defaults/IntUDC.h"
#include "Corvane/foundation/defaults/OptionalUserDefaultsKey.h"
#include "Corvane/foundation/defaults/StringUDC.h"
#include "Corvane/foundation/defaults/TypedUserDefaults.h"

#include <gtest/gtest.h>

#include <thread>

using namespace corvane;
using platform::Notification;
using platform::NotificationCenter;

namespace {

// Records every did-set notification of one store: the edited key name and
// the thread it was delivered on.
class DidSetRecorder {
public:
    explicit DidSetRecorder(const platform::UserDefaults& store)
        : token(NotificationCenter::defaultCenter().addObserver(TypedUserDefaults::didSetKeyNotification(), &store, [this](const Notification& note) {
            std::lock_guard lock(mutex);
            // The key name must be the single entry the notification carries.
            EXPECT_EQ(note.userInfo.size(), 1u);
            names.push_back(TypedUserDefaults::editedKeyName(note).value_or("(none)"));
            threads.push_back(std::this_thread::get_id());
        }))
    {
    }
    // The closure captures this recorder, so the observer must be gone before the members are
    // destroyed.
    ~DidSetRecorder() { NotificationCenter::defaultCenter().removeObserver(token); }

    // Hands over the names gathered so far and leaves the list empty. The threads are kept, so
    // deliveryThreads() covers the recorder's whole life.
    std::vector<std::string> take()
    {
        std::lock_guard lock(mutex);
        return std::exchange(names, {});
    }
    std::vector<std::thread::id> deliveryThreads()
    {
        std::lock_guard lock(mutex);
        return threads;
    }

private:
    std::mutex mutex;
    std::vector<std::string> names;
    std::vector<std::thread::id> threads;
    // Declared last because its initializer registers the observer: the mutex and the vectors must
    // exist before a notification can arrive.
    NotificationCenter::ObserverToken token;
};

class TypedUserDefaultsTest : public testing::Test {
protected:
    // The recorder is already listening at this point, but wiping the domain directly posts
    // nothing, so a test starts with an empty list.
    void SetUp() override { store.removePersistentDomain(store.suiteName()); }

    // The typed defaults and the recorder are built from this reference, so it has to be declared
    // before them.
    platform::UserDefaults& store = *platform::UserDefaults::suite("test.typed-keys");
    TypedUserDefaults defaults{store};
    DidSetRecorder recorder{store};
    const EvaluedUserDefaultsKey<IntUDC> count{"Count", 7};
    const EvaluedUserDefaultsKey<BoolUDC> flag{"Flag", true};
    // An optional key may have a default, like this one, or none, in which case a missing entry
    // reads as no value.
    const OptionalUserDefaultsKey<StringUDC> title{"Title", QStringLiteral("Untitled")};
    const OptionalUserDefaultsKey<StringUDC> note{"Note"};
};

} // namespace

TEST_F(TypedUserDefaultsTest, ReadsGiveTheDefaultWithoutWriting)
{
    EXPECT_EQ(defaults[count], 7);
    EXPECT_EQ(defaults[title], QStringLiteral("Untitled"));
    EXPECT_EQ(defaults[note], std::nullopt);
    EXPECT_FALSE(defaults.hasValue(count));
    EXPECT_FALSE(defaults.hasValue(title));
    EXPECT_TRUE(recorder.take().empty());

    // The coder converts what it can: the leading number of a text gives 12, and the number 5
    // below gives "5". Raw bytes do not become text, so the default is used.
    store.setObject("Count", QStringLiteral("12 frames"));
    EXPECT_EQ(defaults[count], 12);
    store.setObject("Title", 5);
    EXPECT_EQ(defaults[title], QStringLiteral("5"));
    store.setObject("Title", QByteArray("x"));
    EXPECT_EQ(defaults[title], QStringLiteral("Untitled"));
}

TEST_F(TypedUserDefaultsTest, EveryWritePostsOnceWithTheKeyName)
{
    // Storing a value equal to the default still creates an entry, which hasValue() then reports.
    defaults.set(count, 7); // the default, now stored explicitly
    EXPECT_TRUE(defaults.hasValue(count));
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"Count"});

    // The layer does not compare old and new values, so this write posts again.
    defaults.set(count, 7); // unchanged
    defaults.set(title, QStringLiteral("Trip"));
    defaults.setOpt(title, std::nullopt); // removes
    EXPECT_FALSE(defaults.hasValue(title));
    EXPECT_EQ(defaults[title], QStringLiteral("Untitled"));
    defaults.modify(count, [](std::int64_t& value) { value += 3; });
    EXPECT_EQ(defaults[count], 10);
    // With no entry and no default the closure receives an empty optional; what it leaves there is
    // stored.
    defaults.modify(note, [](std::optional<QString>& value) { value = value.value_or("") + "!"; });
    EXPECT_EQ(defaults[note], QStringLiteral("!"));
    // Five writes give five names: Title appears twice because removing an entry posts as well,
    // and each modify() posts once.
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"Count", "Title", "Title", "Count", "Note"}));

    // Dates by name are plain store writes.
    const auto when = QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC);
    defaults.set(when, "When");
    EXPECT_EQ(defaults.date("When"), when);
    // The entry holds a number, which is not converted to a date.
    EXPECT_EQ(defaults.date("Count"), std::nullopt);
    EXPECT_TRUE(recorder.take().empty());
}

TEST_F(TypedUserDefaultsTest, ConditionalWritesOnlyTouchEmptyEntries)
{
    int evaluations = 0;
    const auto fortyTwo = [&] {
        ++evaluations;
        return std::int64_t{42};
    };
    // An entry that the coder cannot use still counts as present, so it is neither replaced nor is
    // the new value even computed.
    store.setObject("Count", QByteArray("not a number"));
    defaults.setIfNil(count, fortyTwo);
    defaults.setDefaultValue(count);
    EXPECT_EQ(evaluations, 0);
    EXPECT_TRUE(recorder.take().empty());
    EXPECT_EQ(store.objectForKey("Count"), platform::PropertyListValue(QByteArray("not a number")));

    store.removeObjectForKey("Count");
    // The first call stores 7; the second finds an entry and does nothing, which is why Count is
    // posted once.
    defaults.setDefaultValue(count);
    defaults.setDefaultValue(count);
    EXPECT_EQ(store.integerForKey("Count"), 7);
    defaults.setOptIfNil(note, [] { return std::optional<QString>("first"); });
    defaults.setOptIfNil(note, [] { return std::optional<QString>("second"); });
    EXPECT_EQ(defaults[note], QStringLiteral("first"));
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"Count", "Note"}));
}

TEST_F(TypedUserDefaultsTest, NotificationsArriveOnTheWritingThread)
{
    std::thread::id writer;
    // Joining at once makes sure that the write has finished before the test reads the thread id
    // and the recorder.
    std::thread([&] {
        writer = std::this_thread::get_id();
        defaults.set(flag, false);
    }).join();
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"Flag"});
    EXPECT_EQ(recorder.deliveryThreads(), std::vector<std::thread::id>{writer});
    EXPECT_EQ(defaults[flag], false);
}

TEST_F(TypedUserDefaultsTest, NotificationsNameTheirKeys)
{
    const Notification named{TypedUserDefaults::didSetKeyNotification(), &store, {{"EditedKeyName", std::string("Count")}}};
    EXPECT_EQ(TypedUserDefaults::editedKeyName(named), "Count");
    // note() tells whether the edited key is among those given, in whatever position; with no keys
    // the answer is false.
    EXPECT_TRUE(TypedUserDefaults::note(named, flag, count));
    EXPECT_FALSE(TypedUserDefaults::note(named, flag, title));
    EXPECT_FALSE(TypedUserDefaults::note(named));

    const Notification bare{TypedUserDefaults::didSetKeyNotification(), &store, {}};
    // A key name of the wrong type is treated like a missing one.
    const Notification wrongType{TypedUserDefaults::didSetKeyNotification(), &store, {{"EditedKeyName", 3}}};
    for (const auto* unnamed : {&bare, &wrongType}) {
        EXPECT_EQ(TypedUserDefaults::editedKeyName(*unnamed), std::nullopt);
        EXPECT_FALSE(TypedUserDefaults::note(*unnamed, count, flag));
    }
    EXPECT_FALSE(TypedUserDefaults::note(Notification{"", &store, {{"EditedKeyName", std::string("count")}}}, count));
}

TEST(TypedUserDefaults, KeysEvaluateTheirDefaultOnce)
{
    int evaluations = 0;
    // If a read evaluated the default again, the counter would make the second one give 2.
    const auto nextDefault = [&] { return std::int64_t{++evaluations}; };
    const EvaluedUserDefaultsKey<IntUDC> key("EvaluatedOnce", nextDefault());
    const TypedUserDefaults defaults(*platform::UserDefaults::suite("test.typed-keys.defaults"));
    EXPECT_EQ(defaults[key], 1);
    EXPECT_EQ(defaults[key], 1);
    EXPECT_EQ(evaluations, 1);
}

TEST(TypedUserDefaults, ClearAllDataEmptiesTheApplicationDomainSilently)
{
    auto& standard = platform::UserDefaults::standard();
    const TypedUserDefaults defaults(standard);
    const EvaluedUserDefaultsKey<IntUDC> key("ClearMe", 3);
    defaults.set(key, 9);
    // Created after the write above, so anything it recorded would come from clearAllData().
    DidSetRecorder recorder(standard);
    defaults.clearAllData();
    EXPECT_FALSE(defaults.hasValue(key));
    EXPECT_EQ(defaults[key], 3);
    EXPECT_TRUE(recorder.take().empty());
}
