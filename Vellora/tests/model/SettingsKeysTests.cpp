/*
 * Pins down the stored names, the defaults and the storage behaviour of the settings keys. Most
 * tests work on a suite of their own that is emptied first, and read it through a
 * TypedUserDefaults, which falls back on a key's default when nothing is stored. The others use
 * the app group and standard stores to show that the same key holds separate values in each.
 * Notifications for typed writes and reads during concurrent writes are covered as well.
 */
#include "Vellora/model/SettingsKeys.h"

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using corvane::TypedUserDefaults;
using vellora::FilenameFilterMethod;
using vellora::SettingsKeys;

namespace {

// An empty suite of its own, so that no other test's writes show.
TypedUserDefaults emptyStore()
{
    auto* store = platform::UserDefaults::suite("vellora-settings-keys-test");
    EXPECT_NE(store, nullptr);
    // The tests here share this suite name and several of them write to it. Without the removal,
    // the 3 passes stored by the notification test could turn up where the default of 2 is
    // expected.
    store->removePersistentDomain("vellora-settings-keys-test");
    return TypedUserDefaults(*store);
}

// Key::Value cannot be deduced from the last argument, so Key comes from key alone and the default
// converts to the key's value type; this is how a bare Preset::noChange can be passed for a
// resolution.
template <typename Key>
void expectKey(const TypedUserDefaults& store, const Key& key, const char* name, const typename Key::Value& defaultValue)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(key.name(), name);
    EXPECT_EQ(store[key], defaultValue);
    EXPECT_FALSE(store.hasValue(key)); // reading the default writes nothing
}

} // namespace

// Names are compared letter by letter, in the spelling used for storage. A key whose name changes
// no longer finds what was saved under the old one and falls back on its default.
TEST(SettingsKeys, NamesAndDefaults)
{
    const auto store = emptyStore();
    expectKey(store, SettingsKeys::prefersOverwriteFiles(), "PrefersOverwriteFiles", false);
    expectKey(store, SettingsKeys::prefersUseRecursiveImports(), "PrefersUseRecursiveImports", false);
    expectKey(store, SettingsKeys::preferredImportMatchingMethod(), "PreferedImportMatchingMethod", FilenameFilterMethod::noFiltering);
    expectKey(store, SettingsKeys::preferredImportMatchingPattern(), "PreferedImportMatchingPattern", QString());
    expectKey(store, SettingsKeys::prefersPlaySoundEffect(), "PrefersPlaySoundEffect", true);
    expectKey(store, SettingsKeys::prefersDisplaysFramesAsGrid(), "PreferesDisplaysFramesAsGrid", false);
    expectKey(store, SettingsKeys::lastExportOverridesFiles(), "LastExportOverridesFiles", false);
    // This key has no default to compare with: reading it gives an optional, empty while nothing
    // is stored, so it is checked without expectKey.
    EXPECT_EQ(SettingsKeys::lastExportDestinationURL().name(), "LastExportDestinationURL");
    EXPECT_EQ(store[SettingsKeys::lastExportDestinationURL()], std::nullopt);
    expectKey(store, SettingsKeys::lastImageDeflickeringPasses(), "LastImageDeflickeringPasses", 2);
    expectKey(store, SettingsKeys::lastImageDeflickeringWindow(), "LastImageDeflickeringWindow", 30);
    expectKey(store, SettingsKeys::lastImageBlendingWindow(), "LastImageBLendingWindow", 1);
    expectKey(store, SettingsKeys::lastContentEncodingFPS(), "LastContentEncodingFPS", 30.0);
    // The last-used output format starts from these, not from the record's own defaults.
    expectKey(store, SettingsKeys::lastContentEncodingTableType(), "LastContentEncodingTableType", vellora::ContentEncodingTableType::csv);
    expectKey(store, SettingsKeys::lastContentEncodingImageType(), "LastContentEncodingImageType", vellora::ContentEncodingImageType::jpg);
    expectKey(store, SettingsKeys::lastContentEncodingVideoType(), "LastContentEncodingVideoType", vellora::ContentEncodingVideoType::mov);
    expectKey(store, SettingsKeys::lastContentEncodingCodecType(), "LastContentEncodingCodecType", vellora::ContentEncodingVideoCodec::hevc);
    expectKey(store, SettingsKeys::lastContentEncodingBackground(), "LastContentEncodingBackground", vellora::ContentEncodingBackground::black);
    expectKey(store, SettingsKeys::lastContentEncodingResolution(), "LastContentEncodingResolution", vellora::ContentEncodingResolution::Preset::noChange);
    expectKey(store, SettingsKeys::lastContentEncodingAspect(), "LastContentEncodingAspect", vellora::ContentEncodingAspect::fill);
    expectKey(store, SettingsKeys::lastContentEncodingPreviewRange(), "LastContentEncodingPreviewRange", vellora::ContentEncodingPreviewRange::full);
    expectKey(store, SettingsKeys::lastExportContent(), "LastExportContent", vellora::TimelapseExportContent::video);
    expectKey(store, SettingsKeys::lastMetadataInfoAuthor(), "LastMetadataInfoAuthor", QString());
    expectKey(store, SettingsKeys::lastMetadataInfoTitle(), "LastMetadataInfoTitle", QString());
    expectKey(store, SettingsKeys::lastMetadataInfoDescription(), "LastMetadataInfoDescription", QString());
    expectKey(store, SettingsKeys::lastMetadataInfoSoftware(), "LastMetadataInfoSoftware", QString());
}

TEST(SettingsKeys, TheMatchingMethodIsStoredByItsRawValue)
{
    const auto store = emptyStore();
    const auto& key = SettingsKeys::preferredImportMatchingMethod();
    store.set(key, FilenameFilterMethod::matchPrefix);
    // Reads past the typed layer to see the stored form, which is the text "match_prefix" and not
    // a number.
    EXPECT_EQ(store.store().stringForKey("PreferedImportMatchingMethod"), QStringLiteral("match_prefix"));

    // Raw values are matched exactly: another case, a shortened word or a value that is no string
    // at all reads as noFiltering and raises no error.
    const struct {
        platform::PropertyListValue stored;
        FilenameFilterMethod expected;
    } cases[] = {
        {QStringLiteral("match_regex"), FilenameFilterMethod::matchRegex},
        {QStringLiteral("match_suffix"), FilenameFilterMethod::matchSuffix},
        {QStringLiteral("Match_Regex"), FilenameFilterMethod::noFiltering},
        {QStringLiteral("regex"), FilenameFilterMethod::noFiltering},
        {true, FilenameFilterMethod::noFiltering},
    };
    for (const auto& test : cases) {
        // Written through the underlying store, since a typed write could not produce the invalid
        // values.
        store.store().setObject(key.name(), test.stored);
        EXPECT_EQ(store[key], test.expected);
    }
}

// One key is used on both stores, and after each write the other store is read to see that it kept
// its own value.
TEST(SettingsKeys, TheTwoStoresKeepIndependentExportDestinations)
{
    const auto appGroup = SettingsKeys::appGroupDefaults();
    const auto standard = SettingsKeys::standardDefaults();
    ASSERT_EQ(appGroup.store().suiteName(), platform::UserDefaults::appGroupSuiteName);
    ASSERT_EQ(standard.store().suiteName(), platform::UserDefaults::standardSuiteName);
    const auto& key = SettingsKeys::lastExportDestinationURL();
    const QUrl exported = QUrl::fromLocalFile(QStringLiteral("/home/me/Movies"));
    const QUrl chosen = QUrl::fromLocalFile(QStringLiteral("/home/me/Chosen"));

    appGroup.setOpt(key, exported);
    // Clears whatever the standard store may have held before, so the empty read that follows
    // shows that the app group's write did not reach it.
    standard.setOpt(key, std::nullopt);
    EXPECT_EQ(standard[key], std::nullopt);
    standard.set(key, chosen);
    EXPECT_EQ(appGroup[key], exported);
    EXPECT_EQ(standard[key], chosen);
    // An empty optional takes the value out of this store only; the chosen folder must survive in
    // the other.
    appGroup.setOpt(key, std::nullopt);
    EXPECT_EQ(appGroup[key], std::nullopt);
    EXPECT_EQ(standard[key], chosen);
}

TEST(SettingsKeys, EveryTypedWritePostsOnce)
{
    const auto store = emptyStore();
    std::vector<std::string> edited;
    auto& center = platform::NotificationCenter::defaultCenter();
    // Observes the underlying store of this suite, so writes to other stores are not recorded. A
    // notification without a key name is recorded as "none", which fails the comparison at the
    // end.
    const auto token = center.addObserver(TypedUserDefaults::didSetKeyNotification(), &store.store(), [&](const platform::Notification& note) {
        edited.push_back(TypedUserDefaults::editedKeyName(note).value_or("none"));
    });
    store.set(SettingsKeys::lastImageDeflickeringPasses(), 3);
    // Writes the same value again on purpose: a write posts even if nothing changes, and so does
    // clearing a URL that was never set.
    store.set(SettingsKeys::lastImageDeflickeringPasses(), 3);
    store.set(SettingsKeys::preferredImportMatchingPattern(), QStringLiteral("IMG_"));
    store.setOpt(SettingsKeys::lastExportDestinationURL(), std::nullopt);
    // The observer refers to the local vector, so it has to be gone before the test returns. The
    // comparison follows at once, which relies on each notification having arrived during its
    // write.
    center.removeObserver(token);
    EXPECT_EQ(edited, (std::vector<std::string>{"LastImageDeflickeringPasses", "LastImageDeflickeringPasses",
                                                "PreferedImportMatchingPattern", "LastExportDestinationURL"}));
}

TEST(SettingsKeys, ReadsAreSafeFromSeveralThreads)
{
    const auto store = emptyStore();
    // Set by any of the six readers, hence atomic; it only ever goes from false to true.
    std::atomic<bool> wrong = false;
    std::vector<std::thread> readers;
    for (int i = 0; i < 6; ++i) {
        readers.emplace_back([&] {
            for (int read = 0; read < 2000; ++read) {
                const auto passes = store[SettingsKeys::lastImageDeflickeringPasses()];
                const auto fps = store[SettingsKeys::lastContentEncodingFPS()];
                // Each key is judged by itself. The two reads are separate, so 5 passes together
                // with 30.0 fps is a legitimate mixture while the writer is between its two calls.
                // The values 2 and 30.0 are also the defaults, which makes reads before the first
                // write valid.
                if ((passes != 2 && passes != 5) || (fps != 30.0 && fps != 24.0))
                    wrong = true;
            }
        });
    }
    for (int write = 0; write < 200; ++write) {
        // Even rounds store 5 and 24.0, odd rounds 2 and 30.0, so a reader sees no other values
        // unless a read goes wrong.
        store.store().setInteger("LastImageDeflickeringPasses", write % 2 == 0 ? 5 : 2);
        store.store().setDouble("LastContentEncodingFPS", write % 2 == 0 ? 24.0 : 30.0);
    }
    // All readers must finish before the flag is judged, and a std::thread destroyed while still
    // joinable ends the program.
    for (auto& reader : readers)
        reader.join();
    EXPECT_FALSE(wrong);
}
