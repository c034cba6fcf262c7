/*
 * Checks that utf8Text gives text for bytes that are wholly valid UTF-8 and nothing for the rest.
 */
#include "Platform/foundation/Utf8Text.h"

#include <gtest/gtest.h>

TEST(Utf8Text, OnlyWholeUtf8IsText)
{
    // A leading byte order mark stays in the text. The bytes e2 82 start a three-byte character
    // and lack the last.
    const struct {
        const char* bytes;
        std::optional<QString> text;
    } cases[] = {
        {"", QString()},
        {"caf\xc3\xa9", QStringLiteral("café")},
        {"caf\xe9.jpg", std::nullopt},
        {"caf\xe9", std::nullopt},
        {"caf\xe2\x82", std::nullopt},
        {"\xff", std::nullopt},
        {"\xef\xbb\xbfshots", QStringLiteral("\uFEFFshots")},
        {"\xef\xbb\xbf", QStringLiteral("\uFEFF")},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(platform::utf8Text(QByteArray(entry.bytes)), entry.text) << entry.bytes;
}
