/*
 * Exercises the encoding, decoding, reading and writing of a file of profiles, and the Profile
 * object such a file holds. Most tests start from in-memory profiles, encode them, alter the JSON
 * or the bytes where a fault is wanted, and feed the result back. In these tests decode reports a
 * fault as a DecodingError with a coding path, while read and write report one as a
 * ProfileFileError, whose text several tests compare word for word. Tests that touch the disk work
 * in a TemporaryFolder of their own. The last test uses no file and checks notifications and
 * equality by value.
 */
#include "Vellora/profiles/ProfileFile.h"
#include "Vellora/profiles/ProfileFileError.h"

#include "Corvane/foundation/coding/DecodingError.h"
#include "Platform/foundation/NotificationCenter.h"
#include "testing/TemporaryFolder.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <tuple>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using vellora::Profile;
using vellora::ProfileFile;

namespace {

// The content encoding is taken out, changed and set back whole, since the frame rate is only one
// part of it. The description follows from the name, "Dawn" giving "Dawn notes", so profiles mixed
// up by a round trip differ in more than one member.
std::shared_ptr<Profile> makeProfile(const QString& name, double fps)
{
    auto profile = std::make_shared<Profile>();
    profile->setName(name);
    profile->setDescription(name + QStringLiteral(" notes"));
    auto encoding = profile->contentEncoding();
    encoding.fps = fps;
    profile->setContentEncoding(encoding);
    return profile;
}

// Each call builds new Profile objects, so a test may change its own. The three rates differ,
// which lets a check of one rate also tell which profile it came from.
ProfileFile threeProfiles()
{
    return ProfileFile{QString(), {makeProfile("Dawn", 24), makeProfile("Noon", 25), makeProfile("Dusk", 30)}};
}

// The order of the text survives only because ordered_json keeps the order of insertion. The
// default nlohmann::json sorts its keys, and a profile's name, description, edition would come out
// as description, edition, name.
std::vector<std::string> memberNames(const nlohmann::ordered_json& object)
{
    std::vector<std::string> names;
    for (const auto& member : object.items())
        names.push_back(member.key());
    return names;
}

TEST(ProfileFileTest, AFileOfThreeProfilesRoundTripsInItsKeyOrder)
{
    const ProfileFile file = threeProfiles();
    const QByteArray data = file.encodedData();
    // A line break followed by four spaces occurs only in indented output; compact JSON has no
    // line breaks between its members.
    EXPECT_TRUE(data.contains("\n    ")) << "written pretty printed";

    const auto json = nlohmann::ordered_json::parse(data.toStdString());
    EXPECT_EQ(memberNames(json), (std::vector<std::string>{"description", "profiles"}));
    for (const auto& profile : json["profiles"])
        EXPECT_EQ(memberNames(profile), (std::vector<std::string>{"name", "description", "edition"}));

    const ProfileFile decoded = ProfileFile::decode(data);
    ASSERT_EQ(decoded.profiles.size(), 3u);
    // The pointers are dereferenced because == on two shared_ptr compares addresses, which differ
    // once the profiles have been decoded into new objects.
    for (std::size_t index = 0; index < 3; ++index)
        EXPECT_EQ(*decoded.profiles[index], *file.profiles[index]);
    EXPECT_EQ(decoded.profiles[1]->contentEncoding().fps, 25);
}

// One fault: damage edits the parsed JSON of three good profiles in place, and decoding the result
// must throw.
struct RefusedCase {
    const char* what;
    std::function<void(nlohmann::ordered_json&)> damage;
    // For a missing member the path ends at the object that lacks it, for a wrong type or value at
    // the member itself: without its edition the second profile gives "profiles", "Index 1", while
    // a numeric name in the third ends in "name". A fault of the file's own object has an empty
    // path.
    corvane::CodingPath path;
};

TEST(ProfileFileTest, RefusesADamagedProfileWithThePathOfTheFault)
{
    const std::vector<RefusedCase> cases{
        {"a profile without its edition", [](auto& json) { json["profiles"][1].erase("edition"); }, {"profiles", "Index 1"}},
        {"an edition without one of its parts", [](auto& json) { json["profiles"][0]["edition"].erase("image_blending"); },
            {"profiles", "Index 0", "edition"}},
        {"a name that is a number", [](auto& json) { json["profiles"][2]["name"] = 3; }, {"profiles", "Index 2", "name"}},
        {"profiles that are not a list", [](auto& json) { json["profiles"] = "none"; }, {"profiles"}},
        {"a frame rate of 0", [](auto& json) { json["profiles"][0]["edition"]["content_encoding"]["fps"] = 0; },
            {"profiles", "Index 0", "edition", "content_encoding", "fps"}},
        {"a file without a description", [](auto& json) { json.erase("description"); }, {}},
    };
    for (const auto& refused : cases) {
        // Parsed afresh for each case, so that the damage of one does not add to that of the next.
        auto json = nlohmann::ordered_json::parse(threeProfiles().encodedData().toStdString());
        refused.damage(json);
        try {
            ProfileFile::decode(QByteArray::fromStdString(json.dump()));
            ADD_FAILURE() << refused.what << " was accepted";
        } catch (const corvane::DecodingError& error) {
            // Only a DecodingError is caught here; an exception of another type leaves the loop
            // and fails the test.
            EXPECT_EQ(error.codingPath(), refused.path) << refused.what << ": " << error.what();
        }
    }
}

// One unknown member is put beside the profiles and one inside a profile, so both levels must pass
// over what they do not know.
TEST(ProfileFileTest, IgnoresMembersItDoesNotKnow)
{
    auto json = nlohmann::ordered_json::parse(threeProfiles().encodedData().toStdString());
    json["origin"] = "another machine";
    json["profiles"][0]["colour"] = "red";
    const ProfileFile decoded = ProfileFile::decode(QByteArray::fromStdString(json.dump()));
    ASSERT_EQ(decoded.profiles.size(), 3u);
    EXPECT_EQ(decoded.profiles[0]->name(), "Dawn");
}

TEST(ProfileFileTest, ReadsNoFileLargerThanItsBound)
{
    const vellora_testing::TemporaryFolder folder;
    // One byte past the bound is the smallest size that must be refused.
    const auto path = folder.write("huge.json", std::string(static_cast<std::size_t>(ProfileFile::maximumSize) + 1, ' '));
    EXPECT_THROW(ProfileFile::read(QString::fromStdString(path.string())), vellora::ProfileFileError);
    EXPECT_THROW(ProfileFile::read(QString::fromStdString((folder.path() / "missing.json").string())), vellora::ProfileFileError);
}

TEST(ProfileFileTest, WhatIsWrittenReadsBackAndAListPastTheBoundIsNotWritten)
{
    const vellora_testing::TemporaryFolder folder;
    const QString path = QString::fromStdString((folder.path() / "profiles.json").string());
    // Four thousand profiles, some 6 MB: the file reads back whole.
    ProfileFile many;
    // For the file to pass 6 MB the profiles must average some 1,568 bytes each (6 * 1024 * 1024 /
    // 4012), so this also fails if a profile's encoding becomes much shorter.
    for (int index = 0; index < 4012; ++index)
        many.profiles.push_back(makeProfile(QString::number(index), 24));
    many.write(path);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray before = written.readAll();
    written.close();
    EXPECT_GT(before.size(), 6 * 1024 * 1024);
    EXPECT_EQ(ProfileFile::read(path).profiles.size(), 4012u);

    // Notes that alone take the whole bound: refused with the reason, and
    // the file there is kept.
    ProfileFile past{QString(), {makeProfile("Long", 24)}};
    // Each letter takes one byte in the JSON, so the description fills the bound by itself and the
    // members around it push the file just past it. That small surplus does not show in one
    // decimal, hence "32.0 MB" in the message.
    past.profiles[0]->setDescription(QString(static_cast<qsizetype>(ProfileFile::maximumSize), u'a'));
    try {
        past.write(path);
        ADD_FAILURE() << "a file no import takes was written";
    } catch (const vellora::ProfileFileError& error) {
        EXPECT_STREQ(error.what(), "The profiles take 32.0 MB, more than the 32 MB a file of profiles may hold: such a file could not be imported.");
    }
    // Opening by name again reads whatever file now stands at the path, from its start, so a
    // replaced file would show as well as an altered one.
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), before);
}

TEST(ProfileFileTest, AFileThatIsNoProfileFileIsRefusedInTheImportAlertsWords)
{
    const std::string notAProfileFile = "The file is not a profile file: ";
    // Each member takes at most 12 bytes, as "k329999":0, does with its comma, so the whole stays
    // under 4 MB. The size bound is thus not what refuses it, and the reason must be the missing
    // description.
    std::string wide = "{";
    for (int index = 0; index < 330000; ++index)
        wide += "\"k" + std::to_string(index) + "\":0,";
    wide += "\"profiles\":[]}";
    const struct {
        const char* what;
        std::string contents;
        // What follows the common opening words. A fault inside a profile is led by its path
        // joined with dots, as in "profiles.Index 0"; one at the top has no path. The brackets of
        // the deep case are balanced, so it is the depth that is refused, not the syntax.
        std::string reason;
    } cases[] = {
        {"no description", R"({"profiles": []})", "it has no description."},
        {"no profiles", R"({"description": ""})", "it has no profiles."},
        {"a profile without its edition", R"({"description": "", "profiles": [{"name": "X", "description": ""}]})", "profiles.Index 0 has no edition."},
        {"a list", "[]", "expected to decode Dictionary but found an array instead."},
        {"no JSON", "profiles", "the given data was not valid JSON."},
        {"120,000 levels deep", R"({"description":)" + std::string(120000, '[') + std::string(120000, ']') + R"(,"profiles":[]})",
            "the given data is nested too deeply (more than 64 levels)."},
        {"330,000 members and no description", wide, "it has no description."},
    };
    const vellora_testing::TemporaryFolder folder;
    for (const auto& refused : cases) {
        const auto path = folder.write("refused.json", refused.contents);
        try {
            ProfileFile::read(QString::fromStdString(path.string()));
            ADD_FAILURE() << refused.what << " was accepted";
        } catch (const vellora::ProfileFileError& error) {
            EXPECT_EQ(error.what(), notAProfileFile + refused.reason) << refused.what;
        }
    }
}

TEST(ProfileFileTest, AWrittenFileIsReadableAsTheUmaskAllowsAndAFailureNamesTheFile)
{
    const vellora_testing::TemporaryFolder folder;
    // The masks are octal: 0666 & ~022 is 0644, and 0666 & ~077 is 0600. The file names carry them
    // in decimal, shared-18.json and shared-63.json, so each write creates a new file under its
    // own mask.
    for (const mode_t mask : {022, 077}) {
        const mode_t previous = umask(mask);
        const QString path = QString::fromStdString((folder.path() / ("shared-" + std::to_string(mask) + ".json")).string());
        threeProfiles().write(path);
        // The umask belongs to the whole process, so it is put back before the first assertion
        // that could leave the test.
        umask(previous);
        struct stat status {};
        ASSERT_EQ(stat(QFile::encodeName(path).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask) << "umask " << mask;
    }

    const QString unwritable = QString::fromStdString((folder.path() / "missing" / "profiles.json").string());
    const QString unreadable = QString::fromStdString((folder.path() / "missing.json").string());
    // Each lambda has its own type, and the list needs elements of a single one, so both are
    // wrapped in std::function. The write fails for want of its folder and the read for want of
    // its file, and both give ENOENT.
    for (const auto& [what, attempt, path] : {std::tuple{"write", std::function([&] { threeProfiles().write(unwritable); }), unwritable},
             std::tuple{"read", std::function([&] { ProfileFile::read(unreadable); }), unreadable}}) {
        try {
            attempt();
            ADD_FAILURE() << what << " succeeded";
        } catch (const vellora::ProfileFileError& error) {
            EXPECT_EQ(error.what(), path.toStdString() + ": " + std::strerror(ENOENT)) << what;
        }
    }
}

TEST(ProfileFileTest, AWriteReplacesTheFileAndAFailedWriteLeavesTheOldOne)
{
    const vellora_testing::TemporaryFolder folder;
    const QString path = QString::fromStdString((folder.path() / "profiles.json").string());
    ProfileFile{QStringLiteral("old"), {makeProfile("Old", 24)}}.write(path);
    const ProfileFile file = threeProfiles();
    file.write(path);
    EXPECT_EQ(ProfileFile::read(path).profiles.size(), 3u);

    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray before = written.readAll();
    written.close();

    // A child process whose files may not grow beyond 64 bytes stands for a full disk.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Must come before the limit: by default SIGXFSZ ends a process that writes past it. Once
        // ignored, the write fails with EFBIG instead, an error the code can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            ProfileFile{QString(), {makeProfile("New", 30)}}.write(path);
        } catch (const vellora::ProfileFileError&) {
            // _exit leaves at once, without the exit handlers and buffered output copied from the
            // parent. Returning instead would destroy the child's copy of folder and carry on with
            // the remaining tests. Status 0 means the failure was reported, 1 that the write
            // claimed success.
            _exit(0);
        }
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The exit status has a meaning only if the child ended by itself, so a child killed by a
    // signal fails here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was reported";
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), before);
}

TEST(ProfileTest, EveryWritePostsItsNotificationAndAPartWriteChangesOnlyItsPart)
{
    Profile profile;
    std::vector<std::string> posted;
    auto& center = platform::NotificationCenter::defaultCenter();
    // Without a name the observer hears each notification this profile posts, so an unexpected one
    // would show up in the list too.
    const auto token = center.addObserver(std::nullopt, &profile, [&](const platform::Notification& note) { posted.push_back(note.name); });
    const vellora::TimelapseEdition before = profile.edition();

    profile.setName(QString());
    auto encoding = profile.contentEncoding();
    encoding.fps = 12;
    profile.setContentEncoding(encoding);
    profile.setDescription(QStringLiteral("kept"));
    // The observer refers to the local list, so it is removed before that list goes out of scope.
    center.removeObserver(token);

    EXPECT_EQ(posted, (std::vector<std::string>{Profile::didChangeNameNotification(), Profile::didChangeEditionNotification(),
                          Profile::didChangeDescriptionNotification()}));
    // The new rate marks the content encoding as the one changed part of the edition. The name and
    // description were written too but must not appear in the difference.
    const auto differences = profile.edition().diff(before);
    EXPECT_EQ(differences, (std::set<vellora::TimelapseEdition::CodingKeys>{
                               vellora::TimelapseEdition::CodingKeys(vellora::TimelapseEdition::CodingKeys::contentEncoding)}));

    Profile same(profile.record());
    EXPECT_EQ(same, profile) << "equal by value, not by identity";
    same.setName(QStringLiteral("Other"));
    EXPECT_NE(same, profile);
}

} // namespace
