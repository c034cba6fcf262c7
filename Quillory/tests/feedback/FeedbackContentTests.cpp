/*
 * Checks the JSON object that FeedbackContent builds from its own fields and from the facts of a
 * bundle, and the mapping between feedback kinds and their raw numbers. The bundles are made in
 * memory by bundleWith(), so each test decides which facts exist.
 */
#include "Quillory/feedback/FeedbackContent.h"

#include <gtest/gtest.h>

#include <QtCore/QJsonArray>

using namespace quillory;

namespace {

// The path leads nowhere on purpose: the facts come from the dictionary alone.
platform::Bundle bundleWith(platform::PropertyListValue::Dictionary information)
{
    return platform::Bundle(QStringLiteral("com.orvalent.vellora"), std::move(information), QStringLiteral("/nonexistent"));
}

// Has both a long and a short version, so the tests can tell which of them best_version prefers.
const platform::Bundle fullBundle = bundleWith({
    {QStringLiteral("CFBundleName"), QStringLiteral("Vellora")},
    {QStringLiteral("CFBundleVersion"), QStringLiteral("412")},
    {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4")},
    {QStringLiteral("CFBundleLongVersionString"), QStringLiteral("1.4.2 (412)")},
});

} // namespace

TEST(FeedbackContentTests, NewsletterBodyHasExactlyItsElevenMembers)
{
    FeedbackContent content;
    content.kind = FeedbackContent::Kind::newsletter;
    content.userName = QStringLiteral("Ada");
    content.userEmail = QStringLiteral("ada@example.com");
    const QJsonObject body = content.dictionaryRepresentation(fullBundle);

    // Sorted so that the comparison does not depend on the order of the members. Console and
    // preferences are unset here, and the exact list shows that they are then left out altogether.
    QStringList keys = body.keys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("Platform"), QStringLiteral("best_version"), QStringLiteral("bundle_name"),
                        QStringLiteral("bundle_version"), QStringLiteral("long_version"), QStringLiteral("message"),
                        QStringLiteral("short_version"), QStringLiteral("system"), QStringLiteral("type"), QStringLiteral("user_email"),
                        QStringLiteral("user_name")}));
    EXPECT_EQ(body.value(QStringLiteral("type")), QJsonValue(QStringLiteral("3")));
    EXPECT_EQ(body.value(QStringLiteral("system")), QJsonValue(QJsonObject()));
    // The long version wins over the short "1.4" when the bundle has both.
    EXPECT_EQ(body.value(QStringLiteral("best_version")), QJsonValue(QStringLiteral("1.4.2 (412)")));
    EXPECT_TRUE(body.value(QStringLiteral("bundle_name")).toString().startsWith(QLatin1String("Vellora ")));
}

TEST(FeedbackContentTests, ConsoleAndPreferencesAreBase64WhenSetAndAnEmptyConsoleIsStillSent)
{
    FeedbackContent content;
    content.kind = FeedbackContent::Kind::supportRequest;
    // Set, though without text: the member must appear in the body, unlike one that was never set.
    content.console = QString();
    content.preferences = QStringLiteral("{ Prefers = \u00e9t\u00e9; }");
    content.system = std::map<QString, QString>{{QStringLiteral("CPU Count"), QStringLiteral("8")}};
    const QJsonObject body = content.dictionaryRepresentation(fullBundle);

    EXPECT_EQ(body.value(QStringLiteral("type")), QJsonValue(QStringLiteral("1"))) << "a string, not a number";
    EXPECT_EQ(body.value(QStringLiteral("console")), QJsonValue(QString()));
    // Decoded back and compared as UTF-8; the accented letters would not survive an encoding that
    // keeps only ASCII.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(body.value(QStringLiteral("preferences")).toString().toLatin1())), *content.preferences);
    EXPECT_EQ(body.value(QStringLiteral("system")).toObject().value(QStringLiteral("CPU Count")), QJsonValue(QStringLiteral("8")));
}

TEST(FeedbackContentTests, AMissingBundleFactIsSentEmpty)
{
    // With the short version as the only fact, best_version falls back to "1.4", while the facts
    // that are missing stay in the body as empty strings.
    const QJsonObject body = FeedbackContent().dictionaryRepresentation(bundleWith({
        {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4")},
    }));
    EXPECT_EQ(body.value(QStringLiteral("long_version")), QJsonValue(QString()));
    EXPECT_EQ(body.value(QStringLiteral("bundle_version")), QJsonValue(QString()));
    EXPECT_EQ(body.value(QStringLiteral("best_version")), QJsonValue(QStringLiteral("1.4")));
}

TEST(FeedbackContentTests, SafeKindMakesAnyOtherValueABugReport)
{
    // One past the last kind, far beyond it, and below zero.
    for (const int raw : {4, 99, -1})
        EXPECT_EQ(FeedbackContent::safeKind(raw), FeedbackContent::Kind::bugReport) << raw;
    // The four known numbers must survive the trip to a kind and back, so safeKind() changes none
    // of them.
    for (const int raw : {0, 1, 2, 3}) {
        EXPECT_EQ(FeedbackContent::rawValue(FeedbackContent::safeKind(raw)), raw);
        EXPECT_TRUE(FeedbackContent::kindFromRawValue(raw));
    }
    // Unlike safeKind(), this conversion reports an unknown number instead of replacing it.
    EXPECT_FALSE(FeedbackContent::kindFromRawValue(4));
}
