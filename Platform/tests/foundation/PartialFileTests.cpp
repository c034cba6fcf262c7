/*
 * Checks the hidden names given to partly written files beside their destination, and the reading
 * back of writer and destination from such a name. The name carries the process id and the
 * destination's name, unless that had to be shortened, in which case no destination is given.
 * Names of any other shape give neither.
 */
#include "Platform/foundation/PartialFile.h"

#include <QtCore/QString>
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

using platform::PartialFile;

TEST(PartialFileTest, ANameBesideTheDestinationSaysItsWriterAndTheDestinationUnlessCut)
{
    struct Case {
        const char* what;
        std::string destinationName;
        bool whole;
    };
    const Case cases[] = {
        {"a plain name", "frames", true},
        {"dots and spaces", "day 1.export.v2", true},
        {"the longest kept whole", std::string(PartialFile::keptNameBytes - 4, 'a'), true},
        {"cut inside a character", std::string(99, 'a') + "\xc3\xa9" + "tail", false},
        {"two-byte characters only", [] {
             std::string name;
             for (int index = 0; index < 60; ++index)
                 name += "\xc3\xa9";
             return name;
         }(),
            false},
    };
    for (const auto& entry : cases) {
        const std::string name = PartialFile::pathBeside("/photos/" + entry.destinationName).filename().string();
        EXPECT_TRUE(name.starts_with('.')) << entry.what;
        // Decoding replaces a split character with U+FFFD, so a name cut inside one would not come
        // back the same.
        EXPECT_EQ(QString::fromUtf8(name).toUtf8().toStdString(), name) << entry.what << ": the name stays UTF-8";
        EXPECT_LE(name.size(), PartialFile::keptNameBytes + 40) << entry.what;
        EXPECT_EQ(PartialFile::writerOf(name), ::getpid()) << entry.what;
        if (entry.whole)
            EXPECT_EQ(PartialFile::destinationNameOf(name), entry.destinationName) << entry.what;
        else
            EXPECT_EQ(PartialFile::destinationNameOf(name), std::nullopt) << entry.what;
    }
    EXPECT_NE(PartialFile::pathBeside("/photos/frames"), PartialFile::pathBeside("/photos/frames")) << "a new name each time";
}

TEST(PartialFileTest, OtherNamesSayNothing)
{
    const std::string partial = PartialFile::pathBeside("/photos/frames").filename().string();
    // Each name is off by one thing: no writer part, something added after the ending, or the
    // leading dot gone.
    for (const std::string& name : {std::string("frames"), std::string(".frames"), partial + ".4242.AbCd12", partial.substr(1),
             std::string(".frames.12.0123456789abcdef.partial.bak")}) {
        EXPECT_EQ(PartialFile::writerOf(name), std::nullopt) << name;
        EXPECT_EQ(PartialFile::destinationNameOf(name), std::nullopt) << name;
    }
}

TEST(PartialFileTest, ANameThatWouldLeaveTheFolderNamesNoDestination)
{
    // Names a process of ours never makes, planted for a sweep to read back.
    for (const std::string& name : {std::string("....4242.0123456789abcdef.partial"), std::string("...4242.0123456789abcdef.partial"),
             std::string("..4242.0123456789abcdef.partial")}) {
        // Between the leading dot and ".4242." these names hold "..", "." and nothing. Joined to a
        // folder, they would lead to its parent or to the folder itself instead of a file in it.
        EXPECT_EQ(PartialFile::destinationNameOf(name), std::nullopt) << name;
    }
    // Only the first dot belongs to the pattern; the other three are the destination's own.
    EXPECT_EQ(PartialFile::destinationNameOf("....frames.4242.0123456789abcdef.partial"), "...frames") << "dots inside a name are kept";
}
