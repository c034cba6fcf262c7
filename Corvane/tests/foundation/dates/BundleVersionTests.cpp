/*
 * Checks how version texts turn into three numbers, how those numbers compare and hash, and how a
 * bundle looks up its values and resource files. Parsing and ordering work on plain values, but
 * the current version comes from QCoreApplication, which is shared by the whole process. A guard
 * object therefore swaps in a version for one scope and puts the old one back. The bundle test
 * builds its own bundle from a literal dictionary and a temporary folder.
 */
#include "Corvane/foundation/files/BundleInformation.h"
#include "Corvane/foundation/dates/BundleVersion.h"
#include "Platform/foundation/URLPath.h"
#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include <limits>
#include <unordered_set>

using corvane::BundleInformation;
using corvane::BundleVersion;

namespace {

// Sets the application's version for one test and restores it afterwards.
class ApplicationVersion {
public:
    // The old version is read in the initializer, before the body overwrites it; the destructor
    // depends on that order.
    explicit ApplicationVersion(const QString& version) : previous(QCoreApplication::applicationVersion())
    {
        QCoreApplication::setApplicationVersion(version);
    }
    ~ApplicationVersion() { QCoreApplication::setApplicationVersion(previous); }

private:
    QString previous;
};

} // namespace

// A part that is not a whole number counts as 0 without spoiling its neighbours, so "1.x.3" gives
// 1, 0, 3. Missing parts are 0 too, and parts after the third are dropped.
TEST(BundleVersion, ParsesForgivingly)
{
    // Both 64-bit limits parse exactly, while the 20-digit number beyond them becomes 0 instead of
    // being clamped.
    constexpr auto int64Max = std::numeric_limits<std::int64_t>::max();
    constexpr auto int64Min = std::numeric_limits<std::int64_t>::min();
    // Spaces, tabs and wide or no-break spaces around the text are ignored. A line feed or U+2028
    // is not: it stays with its part, which then reads as 0.
    const struct {
        const char* text;
        BundleVersion expected;
    } cases[] = {
        {"", {0, 0, 0}},
        {"   ", {0, 0, 0}},
        {"1.2", {1, 2, 0}},
        {"1.2.3.4", {1, 2, 3}},
        {"1.x.3", {1, 0, 3}},
        {" \t2.5.1 \t", {2, 5, 1}},
        {"\u00A02.5.1\u00A0", {2, 5, 1}},
        {"\u2003\u30002.5.1\u202F", {2, 5, 1}},
        {"\u20282.5.1", {0, 5, 1}},
        {"1..3", {1, 0, 3}},
        {"r1.2.3", {0, 2, 3}},
        {"1.2.3\n", {1, 2, 0}},
        {"\n1.2.3", {0, 2, 3}},
        {"-1.0.0", {-1, 0, 0}},
        {"+4.0.0", {4, 0, 0}},
        {"+-4.1.1", {0, 1, 1}},
        {"-.1.1", {0, 1, 1}},
        {"1 .2.3", {0, 2, 3}},
        {"١.2.3", {0, 2, 3}},
        {"99999999999999999999.1.1", {0, 1, 1}},
        {"9223372036854775807.-9223372036854775808.007", {int64Max, int64Min, 7}},
    };
    for (const auto& example : cases) {
        const auto parsed = BundleVersion::fromString(QString::fromUtf8(example.text));
        EXPECT_EQ(parsed, example.expected) << example.text << " gave " << parsed.rawValue().toStdString();
        // Writing a parsed version out and reading it again must lose nothing, including negative
        // parts.
        EXPECT_EQ(BundleVersion::fromRawValue(parsed.rawValue()), parsed) << example.text;
    }
    EXPECT_EQ(BundleVersion::fromString("-1.0.0").rawValue(), "-1.0.0");
    EXPECT_EQ(BundleVersion::fromString("+4.0.0").description(), "4.0.0");
}

// As text, "1.10.0" would sort before "1.9.5"; comparing 10 with 9 as numbers puts it after.
TEST(BundleVersion, OrdersPartByPartAsNumbers)
{
    const struct {
        BundleVersion lower;
        BundleVersion higher;
    } cases[] = {
        {BundleVersion::fromString("1.9.5"), BundleVersion::fromString("1.10.0")},
        {BundleVersion::fromString("-1.0.0"), BundleVersion::zero()},
        {BundleVersion::fromString("1.99.99"), BundleVersion::fromString("2.0.0")},
        {BundleVersion::fromString("1.2.3"), BundleVersion::fromString("1.2.4")},
        {BundleVersion::zero(), BundleVersion::first()},
    };
    for (const auto& [lower, higher] : cases) {
        SCOPED_TRACE(lower.rawValue().toStdString() + " < " + higher.rawValue().toStdString());
        EXPECT_LT(lower, higher);
        EXPECT_LE(lower, higher);
        EXPECT_GT(higher, lower);
        EXPECT_NE(lower, higher);
    }
    EXPECT_EQ(BundleVersion::fromString("1.2"), (BundleVersion{1, 2, 0}));
    // The parsed 1.2.3 and the one built from numbers must be equal and hash alike, so three
    // entries leave two.
    const std::unordered_set<BundleVersion> versions{BundleVersion::fromString("1.2.3"), BundleVersion{1, 2, 3}, BundleVersion::first()};
    EXPECT_EQ(versions.size(), 2u);
}

TEST(BundleVersion, CurrentVersionComesFromTheApplication)
{
    {
        ApplicationVersion version("2.1");
        EXPECT_EQ(BundleInformation::main().version(), (BundleVersion{2, 1, 0}));
        EXPECT_TRUE((BundleVersion{2, 1, 0}).isCurrent());
        EXPECT_FALSE(BundleVersion::zero().isCurrent());
    }
    // An empty application version counts as none, and version() falls back to zero, which is then
    // the current version. The guard needs a name: an unnamed temporary would restore the old
    // version at the end of this statement.
    ApplicationVersion none("");
    EXPECT_FALSE(BundleInformation::main().shortVersionString());
    EXPECT_EQ(BundleInformation::main().version(), BundleVersion::zero());
    EXPECT_TRUE(BundleVersion::zero().isCurrent());
}

TEST(BundleInformation, ReadsTypedInformationValuesAndFindsResources)
{
    vellora_testing::TemporaryFolder resources;
    resources.write("Credits.rtf", "{\\rtf1}");
    resources.write("catalogue.json", "{}");
    resources.write("help/index.html", "<p>");
    resources.write("help/Settings.plist", "");
    const BundleInformation bundle(platform::Bundle(QStringLiteral("org.example.test"),
        {
            {"CFBundleName", QStringLiteral("Example")},
            {"CFBundleVersion", QStringLiteral("42")},
            {"CFBundleLongVersionString", 7},
            {"Retries", 3},
            {"Enabled", true},
            {"Home", QStringLiteral("https://example.org/a")},
            {"Broken", QStringLiteral("http://exa mple.org")},
        },
        QString::fromStdString(resources.path().string())));

    EXPECT_EQ(bundle.name(), "Example");
    EXPECT_EQ(bundle.versionString(), "42");
    EXPECT_FALSE(bundle.longVersionString()); // a number, not a string
    EXPECT_FALSE(bundle.shortVersionString());
    // The "42" under CFBundleVersion does not stand in for the absent short version.
    EXPECT_EQ(bundle.version(), BundleVersion::zero());
    EXPECT_EQ(bundle.number("Retries"), platform::PropertyListValue(3));
    EXPECT_FALSE(bundle.number("CFBundleName"));
    EXPECT_EQ(bundle.boolean("Enabled"), true);
    // A non-zero number reads as true, while a missing key gives no value instead of false.
    EXPECT_EQ(bundle.boolean("Retries"), true);
    EXPECT_FALSE(bundle.boolean("Missing"));
    EXPECT_EQ(bundle.url("Home"), QUrl("https://example.org/a"));
    EXPECT_FALSE(bundle.url("Broken"));
    EXPECT_FALSE(bundle.url("Retries"));

    const auto local = [&](const char* path) { return platform::fileURL(resources.path() / path); };
    EXPECT_EQ(bundle.rtfURL("Credits"), local("Credits.rtf"));
    EXPECT_EQ(bundle.jsonURL("catalogue"), local("catalogue.json"));
    EXPECT_EQ(bundle.htmlURL("index", "help"), local("help/index.html"));
    EXPECT_EQ(bundle.plistURL("Settings", "help"), local("help/Settings.plist"));
    // A lookup without a subfolder does not descend into help, and the extension must match:
    // Credits exists, but as rtf.
    EXPECT_FALSE(bundle.htmlURL("index"));
    EXPECT_FALSE(bundle.jsonURL("Credits"));
    EXPECT_FALSE(BundleInformation::main().jsonURL("no-such-resource"));
    // Icons need a GUI application; this test runs without one.
    EXPECT_FALSE(BundleInformation::main().applicationIcon());
}
