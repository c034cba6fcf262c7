/*
 * Holds the parser to the tree nlohmann::ordered_json builds from the same text, and to its limits
 * on nesting depth and number of values. Accepted texts are parsed directly and compared. Most
 * refused texts go through a helper that turns the thrown error into an optional reason, so one
 * table can hold accepted and refused texts side by side. The limits are tried on both sides of
 * their edge, and with inputs large enough to show up recursion or slow member lookup.
 */
#include "Platform/foundation/JsonParser.h"
#include "Platform/foundation/JsonParsingError.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <optional>
#include <string>

using platform::JsonParser;
using platform::JsonParsingError;

namespace {

// Gives `depth` arrays one inside the other, so nested(2) is "[[]]"; the innermost is empty and
// the text is complete JSON.
std::string nested(int depth)
{
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

// Gives nothing when the text parses, else the reason of the refusal. An exception of another type
// is not caught here and fails the calling test.
std::optional<JsonParsingError::Reason> refusal(const std::string& text,
                                                std::size_t maximumValueCount = std::numeric_limits<std::size_t>::max(),
                                                int depthBound = JsonParser::maximumDepth)
{
    try {
        JsonParser::parse(text, maximumValueCount, depthBound);
    } catch (const JsonParsingError& error) {
        return error.reason();
    }
    return std::nullopt;
}

} // namespace

TEST(JsonParserTest, GivesTheTreeTheLibraryGivesMembersInTheirOrder)
{
    for (const std::string text : {R"({"b": 1, "a": [true, null, -2, 18446744073709551615, 0.5, "t\u00e9"], "c": {}})",
             R"({"a": 1, "b": {"x": [1]}, "a": {"y": 2}})", R"("alone")", "[[], [{}], {\"\": 0}]", " 7 "}) {
        SCOPED_TRACE(text);
        const auto parsed = JsonParser::parse(text);
        EXPECT_EQ(parsed, nlohmann::ordered_json::parse(text));
        // dump() writes members in the order they are stored, so a parser that sorted "b" and "a"
        // would be caught here.
        EXPECT_EQ(parsed.dump(), nlohmann::ordered_json::parse(text).dump()) << "same member order";
    }
}

TEST(JsonParserTest, RefusesTextThatIsNoJsonAndNestingDeeperThanItsBound)
{
    const std::string deepInAnObject = R"({"description": )" + nested(120000) + R"(, "profiles": []})";
    // The two texts with a NUL pass their length, since a plain literal would end at the NUL: 8
    // bytes of object, the NUL and 7 of "garbage" make 16. The deep and cut text is also
    // incomplete JSON, yet depth is the reason expected, so the bound has to act before the end is
    // reached.
    const struct {
        const char* what;
        std::string text;
        std::optional<JsonParsingError::Reason> refusal;
    } cases[] = {
        {"nothing", "", JsonParsingError::Reason::notJson},
        {"a cut object", R"({"a": [1, 2)", JsonParsingError::Reason::notJson},
        {"text after the document", "{} {}", JsonParsingError::Reason::notJson},
        {"garbage after the document", R"({"a": 1}garbage)", JsonParsingError::Reason::notJson},
        {"a NUL and garbage after the document", std::string("{\"a\": 1}\0garbage", 16), JsonParsingError::Reason::notJson},
        {"a NUL after the document", std::string("[]\0", 3), JsonParsingError::Reason::notJson},
        {"nesting at the bound", nested(JsonParser::maximumDepth), std::nullopt},
        {"one level more", nested(JsonParser::maximumDepth + 1), JsonParsingError::Reason::nestedTooDeeply},
        {"120,000 levels under an object's first member", deepInAnObject, JsonParsingError::Reason::nestedTooDeeply},
        {"deep and cut", std::string(120000, '['), JsonParsingError::Reason::nestedTooDeeply},
    };
    for (const auto& refused : cases)
        EXPECT_EQ(refusal(refused.text), refused.refusal) << refused.what;
}

TEST(JsonParserTest, AnotherDepthBoundHoldsAsWell)
{
    const struct {
        const char* what;
        std::string text;
        std::optional<JsonParsingError::Reason> refusal;
    } cases[] = {
        {"nesting at the bound", nested(256), std::nullopt},
        {"one level more", nested(257), JsonParsingError::Reason::nestedTooDeeply},
        {"millions of open brackets", std::string(8'000'000, '['), JsonParsingError::Reason::nestedTooDeeply},
    };
    for (const auto& refused : cases)
        EXPECT_EQ(refusal(refused.text, std::numeric_limits<std::size_t>::max(), 256), refused.refusal) << refused.what;
    try {
        // Parsed directly, as the helper keeps the reason but drops the message, which has to name
        // the bound passed in.
        JsonParser::parse(nested(257), std::numeric_limits<std::size_t>::max(), 256);
        ADD_FAILURE() << "read";
    } catch (const JsonParsingError& error) {
        EXPECT_STREQ(error.what(), "The given data is nested too deeply (more than 256 levels).");
    }
}

TEST(JsonParserTest, ABoundOnTheValuesCountsEveryValueAndContainer)
{
    const std::string text = R"({"a": [1, 2], "b": null})";
    // Member names are not counted: 1 object, 1 array, 2 numbers and 1 null make 5, so a bound of
    // 5 is still met and 4 is not.
    EXPECT_EQ(refusal(text, 5), std::nullopt) << "the object, the array, its two numbers and null";
    EXPECT_EQ(refusal(text, 4), JsonParsingError::Reason::tooManyValues);
    EXPECT_EQ(refusal("[[], [], []]", 3), JsonParsingError::Reason::tooManyValues) << "empty containers count as well";
}

TEST(JsonParserTest, ReadsAnObjectOfHundredsOfThousandsOfMembers)
{
    const int width = 330000;
    std::string text = "{";
    for (int index = 0; index < width; ++index)
        text += "\"k" + std::to_string(index) + "\":" + std::to_string(index) + ",";
    // Repeats a name already read and closes the object after the loop's last comma. The size
    // therefore stays at 330000 and the last member is still k329999.
    text += "\"k7\":-1}";
    const auto parsed = JsonParser::parse(text);
    ASSERT_EQ(parsed.size(), static_cast<std::size_t>(width));
    EXPECT_EQ(parsed.begin().key(), "k0");
    const auto repeated = std::next(parsed.begin(), 7);
    EXPECT_EQ(repeated.key(), "k7");
    EXPECT_EQ(repeated.value(), -1) << "a repeated name keeps its place and takes the last value";
    EXPECT_EQ(parsed.back(), width - 1);
}
