/*
 * Exercises text lookup from table to finished string: tables are written as JSON to a temporary
 * folder, a request names key, table and arguments, and localize finds the text and fills in its
 * specifiers. Two tests bypass the folder and ask the application's own table through the static
 * call. The last test checks that misuse ends the process.
 */
#include "Vellora/model/LocalizerRequest.h"
#include "Vellora/model/TextLocalizer.h"

#include "testing/TemporaryFolder.h"

#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

using platform::FormatArgument;
using vellora::LocalizerRequest;
using vellora::TextLocalizer;

namespace {

class TextLocalizerTest : public testing::Test {
protected:
    TextLocalizerTest()
    {
        // Both tables hold FramesCount with different texts, so the result tells which one was
        // read. Without a table name the lookup goes to Localizable.
        folder.write("Localizable.json", R"({"FramesCount": "%d frames", "Rate": "%.2f fps", "Four": "%@-%@-%@-%@"})");
        folder.write("Profiles.json", R"({"FramesCount": "Frames: %d"})");
    }
    ~TextLocalizerTest() override { QLocale::setDefault(QLocale::c()); }

    // No arguments and an empty list are distinct inputs, but both leave the specifiers as
    // written.
    LocalizerRequest request(const char* key, std::optional<std::vector<FormatArgument>> arguments = std::nullopt) const
    {
        return LocalizerRequest{platform::Bundle(std::nullopt, {}, QFile::decodeName(folder.path().c_str())),
                                std::nullopt, corvane::LocalizerString{QString::fromUtf8(key)}, QString(), QString(), std::move(arguments)};
    }

    vellora_testing::TemporaryFolder folder;
};

} // namespace

TEST_F(TextLocalizerTest, LooksUpTheKeyAndFormatsOnlyWithArguments)
{
    EXPECT_EQ(request("Missing").localize(), "Missing");
    EXPECT_EQ(request("FramesCount").localize(), "%d frames");
    EXPECT_EQ(request("FramesCount", std::vector<FormatArgument>{}).localize(), "%d frames");
    EXPECT_EQ(request("FramesCount", std::vector<FormatArgument>{std::int64_t{240}}).localize(), "240 frames");

    // A key that is not found falls back to itself, or to the default value if one is set.
    auto withDefault = request("Missing");
    withDefault.defaultValue = QStringLiteral("Fallback");
    EXPECT_EQ(withDefault.localize(), "Fallback");

    auto otherTable = request("FramesCount", std::vector<FormatArgument>{std::int64_t{3}});
    otherTable.tableName = QStringLiteral("Profiles");
    EXPECT_EQ(otherTable.localize(), "Frames: 3");
}

TEST_F(TextLocalizerTest, NumbersFollowTheUsersLocale)
{
    // The locale is read when formatting, so changing the default between two calls turns 29,97
    // into 29.97.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(request("Rate", std::vector<FormatArgument>{29.97}).localize(), "29,97 fps");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(request("Rate", std::vector<FormatArgument>{29.97}).localize(), "29.97 fps");
}

TEST_F(TextLocalizerTest, FourArgumentsFillFourSpecifiers)
{
    // The %@ specifier takes integers as well as strings: the 3 is written as "3". Four arguments
    // still pass; five stop the program in the last test.
    const std::vector<FormatArgument> four{QStringLiteral("a"), QStringLiteral("b"), std::int64_t{3}, QStringLiteral("d")};
    EXPECT_EQ(request("Four", four).localize(), "a-b-3-d");
}

TEST_F(TextLocalizerTest, TheApplicationsTableIsShipped)
{
    EXPECT_EQ(TextLocalizer::localize(QStringLiteral("FilenameMatchFilteringNoFiltering")), "No filtering");
    EXPECT_EQ(TextLocalizer::localize(QStringLiteral("NoSuchKeyAnywhere")), "NoSuchKeyAnywhere");
}

TEST_F(TextLocalizerTest, AnyThreadMayAsk)
{
    std::vector<std::thread> threads;
    // Sized before a thread starts, so the vector never reallocates and each thread writes its own
    // element without a lock. Reading waits until all have joined.
    std::vector<QString> texts(8);
    for (std::size_t i = 0; i < texts.size(); ++i)
        threads.emplace_back([&texts, i] { texts[i] = TextLocalizer::localize(QStringLiteral("FilenameMatchFilteringMatchRegex")); });
    for (auto& thread : threads)
        thread.join();
    for (const auto& text : texts)
        EXPECT_EQ(text, TextLocalizer::localize(QStringLiteral("FilenameMatchFilteringMatchRegex")));
}

TEST_F(TextLocalizerTest, ProgrammingErrorsStopTheProgram)
{
    auto withoutKey = request("Rate");
    withoutKey.string.reset();
    // EXPECT_DEATH runs its statement in a child process, so the test itself goes on to the second
    // case.
    EXPECT_DEATH(withoutKey.localize(), "No localized string has been set\\.");
    const std::vector<FormatArgument> five(5, FormatArgument{std::int64_t{1}});
    EXPECT_DEATH(request("Four", five).localize(), "TextLocalizer requires less than 4 arguments\\.");
}
