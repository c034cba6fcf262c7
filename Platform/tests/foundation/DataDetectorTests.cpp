/*
 * Checks that a link detector gives the range of the first link in a text, without the brackets
 * and punctuation around it, and that no detector is made for dates or phone numbers.
 */
#include "Platform/foundation/DataDetector.h"

#include <gtest/gtest.h>

#include <optional>

using platform::DataDetector;
using platform::TextCheckingType;

TEST(DataDetector, FindsTheFirstLinkWithoutTrailingPunctuation)
{
    const auto detector = DataDetector::create(TextCheckingType::link);
    ASSERT_TRUE(detector);
    // A scheme isn't needed: a www host, a mail address or a host with a port will do, but "1.5"
    // is no host.
    const std::pair<const char*, std::optional<const char*>> cases[] = {
        {"Read https://example.org/a_b?x=1, then rest.", "https://example.org/a_b?x=1"},
        {"(see www.example.org/docs).", "www.example.org/docs"},
        {"write to jo@example.org!", "jo@example.org"},
        {"ftp://files.example.net:2121/x", "ftp://files.example.net:2121/x"},
        {"host example.co.uk:8080 up", "example.co.uk:8080"},
        {"version 1.5 and 2.0", std::nullopt},
        {"nothing here", std::nullopt},
    };
    for (const auto& [input, expected] : cases) {
        const auto text = QString::fromUtf8(input);
        const auto range = detector->firstMatch(text);
        ASSERT_EQ(range.has_value(), expected.has_value()) << input;
        if (range) {
            // The range counts QString's UTF-16 units, as mid does.
            EXPECT_EQ(text.mid(range->lower, range->count()), QString::fromUtf8(*expected)) << input;
        }
    }
}

TEST(DataDetector, KnowsNoOtherKindOfItem)
{
    EXPECT_FALSE(DataDetector::create(TextCheckingType::date));
    EXPECT_FALSE(DataDetector::create(TextCheckingType::phoneNumber));
}
