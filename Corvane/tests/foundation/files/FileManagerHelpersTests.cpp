/*
 * Exercises the file helpers on the real file system: reserving free names, sizes and dates,
 * temporary and support folders, overwriting copies and zip archives held in memory. A
 * TemporaryFolder gives a test room for its own inputs, but the temporary folder of the process
 * and the user's data folder are shared between tests. A test that plants a link or a foreign
 * folder there therefore removes it again and checks that the helper recovers. Cases that need
 * root or a second file system are left out where those are missing.
 */
#include "Corvane/foundation/files/FileManagerHelpers.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Platform/foundation/URLPath.h"

#include "testing/TemporaryFolder.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <latch>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

using namespace corvane;
namespace fs = std::filesystem;

namespace {

// Binary stream-buffer iterators keep every byte, white space included. A file that cannot be
// opened gives an empty string instead of an error.
std::string contentsOf(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Entry name -> contents of every entry of a zip archive held in memory.
std::map<std::string, std::string> entriesOf(const QByteArray& archive)
{
    std::map<std::string, std::string> entries;
    zip_error_t error;
    zip_error_init(&error);
    // The zero leaves the buffer with the QByteArray, so `archive` has to outlive the zip handle.
    zip_source_t* source = zip_source_buffer_create(archive.constData(), static_cast<zip_uint64_t>(archive.size()), 0, &error);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (zip == nullptr) {
        // A successful open hands the source to the zip handle; after a failed one it is still
        // ours to free. Unreadable bytes then give an empty map.
        zip_source_free(source);
        return entries;
    }
    for (zip_int64_t index = 0; index < zip_get_num_entries(zip, 0); ++index) {
        zip_stat_t status;
        zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &status);
        std::string contents(status.size, '\0');
        if (zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0)) {
            zip_fread(file, contents.data(), status.size);
            zip_fclose(file);
        }
        // A folder entry has size 0 and so empty contents. A repeated name keeps its first
        // contents, so two entries under one name show up as a missing entry.
        entries.emplace(status.name, contents);
    }
    zip_close(zip);
    return entries;
}

// Uses lstat so a link reports its own type: S_ISDIR is false for a link to a folder. A missing
// path leaves the zeroed struct and gives 0.
mode_t modeOf(const QString& path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status.st_mode;
}

// Lists hidden items too and sorts by name, so listings taken before and after a call can be
// compared directly.
QStringList temporaryItems()
{
    return QDir(platform::TemporaryDirectory::path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// A missing name leaves the key out of the dictionary instead of storing an empty string, which
// lets tests ask for a bundle without a name.
platform::Bundle testBundle(std::optional<QString> identifier, std::optional<QString> name)
{
    platform::PropertyListValue::Dictionary information;
    if (name)
        information.emplace(QStringLiteral("CFBundleName"), *name);
    return platform::Bundle(std::move(identifier), std::move(information), QStringLiteral(":"));
}

} // namespace

TEST(FileManagerHelpers, ContentExistenceFollowsLinks)
{
    vellora_testing::TemporaryFolder folder;
    folder.write("file.txt");
    fs::create_symlink(folder.path() / "gone", folder.path() / "dangling");
    EXPECT_EQ(contentExists(platform::fileURL(folder.path() / "file.txt")), (ContentExistence{true, false}));
    EXPECT_EQ(contentExists(platform::fileURL(folder.path())), (ContentExistence{true, true}));
    EXPECT_EQ(contentExists(platform::fileURL(folder.path() / "missing")), ContentExistence{});
    EXPECT_EQ(contentExists(platform::fileURL(folder.path() / "dangling")), ContentExistence{});
}

TEST(FileManagerHelpers, FreeNamesCountUpAndReserveWhatTheyGive)
{
    vellora_testing::TemporaryFolder folder;
    const QUrl free = platform::fileURL(folder.path() / "fresh.mov");
    EXPECT_EQ(availableItemURL(free), free);
    EXPECT_TRUE(fs::is_regular_file(platform::filePath(free))) << "a free name is reserved too";

    const QUrl clip = platform::fileURL(folder.write("clip.mov", "movie"));
    // The number goes before the extension and starts at 0. The second call gets (1) because the
    // first left a file at "clip (0).mov".
    EXPECT_EQ(availableItemURL(clip), platform::fileURL(folder.path() / "clip (0).mov"));
    EXPECT_EQ(availableItemURL(clip), platform::fileURL(folder.path() / "clip (1).mov"));
    EXPECT_EQ(contentsOf(platform::filePath(clip)), "movie");

    folder.write("a.png");
    folder.write("a (0).png");
    EXPECT_EQ(availableItemURL(QStringLiteral("a.png"), platform::fileURL(folder.path())), platform::fileURL(folder.path() / "a (1).png"));

    fs::create_directory(folder.path() / "frames");
    // ReservedItem::folder makes the reserved item a folder; with no extension in the name, the
    // number goes at the end.
    const QUrl frames = availableItemURL(platform::fileURL(folder.path() / "frames"), ReservedItem::folder);
    EXPECT_EQ(frames, platform::fileURL(folder.path() / "frames (0)"));
    EXPECT_TRUE(fs::is_directory(platform::filePath(frames)));

    // A dangling link occupies its name although a check that follows links finds nothing there.
    // Creating a file through it would make "nowhere" instead of the name asked for.
    fs::create_symlink(folder.path() / "nowhere", folder.path() / "linked.jpg");
    EXPECT_EQ(availableItemURL(platform::fileURL(folder.path() / "linked.jpg")), platform::fileURL(folder.path() / "linked (0).jpg"));
    EXPECT_FALSE(fs::exists(folder.path() / "nowhere")) << "the link was followed";
}

TEST(FileManagerHelpers, WritersAskingAtOnceNeverShareAName)
{
    vellora_testing::TemporaryFolder folder;
    const QUrl clip = platform::fileURL(folder.write("clip.mov"));
    constexpr int writers = 16;
    // Sized up front so each thread writes its own element and no lock is needed; the joins below
    // make those writes visible to this thread.
    std::vector<QUrl> given(writers);
    // Holds the threads until all sixteen have started, so their calls overlap as much as
    // possible.
    std::latch start(writers);
    std::vector<std::thread> threads;
    for (int writer = 0; writer < writers; ++writer)
        threads.emplace_back([&, writer] {
            start.arrive_and_wait();
            given[static_cast<std::size_t>(writer)] = availableItemURL(clip);
        });
    for (std::thread& thread : threads)
        thread.join();
    std::set<QString> distinct;
    for (const QUrl& url : given)
        distinct.insert(url.toLocalFile());
    EXPECT_EQ(distinct.size(), std::size_t{writers});
    // "clip.mov" is taken, so sixteen callers counting from 0 without a gap end at (15).
    EXPECT_EQ(distinct.count(QString::fromStdString((folder.path() / "clip (15).mov").string())), 1u);
}

TEST(FileManagerHelpers, SizesInWholeKibibytes)
{
    vellora_testing::TemporaryFolder folder;
    // The result is bytes divided by 1024 and rounded down: 1023 gives 0, 2048 gives 2, and 3000,
    // about 2.9, still gives 2. A missing item has no size rather than size 0.
    EXPECT_EQ(sizeInMoOfItem(platform::fileURL(folder.write("small", std::string(1023, 'x')))), 0u);
    EXPECT_EQ(sizeInMoOfItem(platform::fileURL(folder.write("two", std::string(2048, 'x')))), 2u);
    EXPECT_EQ(sizeInMoOfItem(platform::fileURL(folder.write("more", std::string(3000, 'x')))), 2u);
    EXPECT_EQ(sizeInMoOfItem(platform::fileURL(folder.path() / "missing")), std::nullopt);
}

TEST(FileManagerHelpers, FileDatesAreTheFilesOwnNotTheClock)
{
    vellora_testing::TemporaryFolder folder;
    const auto file = folder.write("frame.jpg");
    const QDateTime past = QDateTime::fromSecsSinceEpoch(1'000'000'000, Qt::UTC);
    QFile handle(QString::fromStdString(file.string()));
    // The file time is set through an open handle. A date this far back cannot be mistaken for the
    // current time.
    ASSERT_TRUE(handle.open(QIODevice::ReadWrite) && handle.setFileTime(past, QFileDevice::FileModificationTime));
    EXPECT_EQ(modifyDateForFile(platform::fileURL(file))->toSecsSinceEpoch(), past.toSecsSinceEpoch());
    const auto created = createDateForFile(platform::fileURL(file));
    ASSERT_TRUE(created);
    EXPECT_LE(*created, QDateTime::currentDateTime());
    EXPECT_FALSE(modifyDateForFile(platform::fileURL(folder.path() / "missing")));
    EXPECT_FALSE(createDateForFile(platform::fileURL(folder.path() / "missing")));
}

TEST(FileManagerHelpers, TemporaryURLsAreFreshNamesInAPrivateFolder)
{
    const QUrl movie = temporaryURL(QStringLiteral("mov"));
    const QUrl bare = temporaryURL(QString());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.mov$")).match(movie.fileName()).hasMatch())
        << movie.fileName().toStdString();
    EXPECT_FALSE(bare.fileName().contains(u'.'));
    EXPECT_NE(temporaryURL(QStringLiteral("mov")), movie);
    EXPECT_EQ(temporaryURL(QUrl::fromLocalFile(QStringLiteral("/x/clip.m4v"))).fileName().right(4), QStringLiteral(".m4v"));
    // Unlike availableItemURL, this hands out a name only and creates no file.
    EXPECT_FALSE(QFileInfo::exists(movie.toLocalFile()));

    const QString folder = QFileInfo(movie.toLocalFile()).path();
    EXPECT_TRUE(folder.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u'/')) << folder.toStdString();
    EXPECT_EQ(modeOf(folder) & 0777, 0700u);
    EXPECT_TRUE(S_ISDIR(modeOf(folder)));

    const platform::Bundle named = testBundle(QStringLiteral("org.example.tests"), std::nullopt);
    const QUrl first = temporaryURL(QStringLiteral("png"), named);
    const QUrl second = temporaryURL(QUrl::fromLocalFile(QStringLiteral("/x/y.png")), named);
    // A bundle identifier adds one subfolder, the same for both overloads and again open to its
    // owner alone.
    EXPECT_EQ(QFileInfo(first.toLocalFile()).dir(), QDir(folder + QStringLiteral("/org.example.tests")));
    EXPECT_EQ(QFileInfo(second.toLocalFile()).dir(), QFileInfo(first.toLocalFile()).dir());
    EXPECT_EQ(modeOf(folder + QStringLiteral("/org.example.tests")) & 0777, 0700u);
    const platform::Bundle anonymous = testBundle(std::nullopt, std::nullopt);
    // Without an identifier there is no stable subfolder name, so two calls give two different
    // folders.
    EXPECT_NE(QFileInfo(temporaryURL(QStringLiteral("png"), anonymous).toLocalFile()).dir(),
              QFileInfo(temporaryURL(QStringLiteral("png"), anonymous).toLocalFile()).dir());
}

// Someone who planted a link or a folder of their own where our temporary
// folder belongs must not receive our files.
TEST(FileManagerHelpers, TemporaryFolderRefusesPlantedLinksAndForeignFolders)
{
    const QString usual = platform::TemporaryDirectory::path();
    const fs::path usualPath(usual.toStdString());
    vellora_testing::TemporaryFolder elsewhere;
    fs::remove_all(usualPath);
    fs::create_directory_symlink(elsewhere.path(), usualPath);

    const QString instead = platform::TemporaryDirectory::path();
    EXPECT_NE(instead, usual);
    EXPECT_FALSE(instead.startsWith(QString::fromStdString(elsewhere.path().string())));
    EXPECT_EQ(modeOf(instead) & 0777, 0700u);
    EXPECT_TRUE(S_ISDIR(modeOf(instead)));
    EXPECT_NE(QFileInfo(instead).fileName(), QFileInfo(usual).fileName()) << "a predictable name";
    EXPECT_FALSE(QFileInfo(temporaryURL(QStringLiteral("mov")).toLocalFile()).path().startsWith(usual));

    fs::remove(usualPath);
    fs::create_directory(usualPath);
    // Changing a folder's owner needs root, so other users skip this half.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(usualPath.c_str(), 65534, 65534), 0);
        // The replacement chosen for the link is handed out again for the foreign folder, so the
        // fallback does not change from call to call.
        EXPECT_EQ(platform::TemporaryDirectory::path(), instead);
    }
    fs::remove(usualPath);
    EXPECT_EQ(platform::TemporaryDirectory::path(), usual) << "the usual folder is made again once the way is clear";
}

TEST(FileManagerHelpers, SupportFolders)
{
    const platform::Bundle named = testBundle(QStringLiteral("org.example.tests"), QStringLiteral("Vellora Tests"));
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The folder takes the bundle's name, not its identifier, and without a name there is no
    // folder to give.
    EXPECT_EQ(bundleSupportDirectoryURL(named), QUrl::fromLocalFile(dataHome + QStringLiteral("/Vellora Tests")));
    // The home path already ends with a slash, so the relative part is appended without one.
    EXPECT_EQ(noSandboxBundleSupportDirectoryURL(named), QUrl::fromLocalFile(noSandboxHomePath() + QStringLiteral(".local/share/Vellora Tests")));

    const platform::Bundle nameless = testBundle(QStringLiteral("org.example.tests"), std::nullopt);
    EXPECT_FALSE(bundleSupportDirectoryURL(nameless));
    EXPECT_FALSE(noSandboxBundleSupportDirectoryURL(nameless));
    EXPECT_FALSE(createBundleSupportDirectory(nameless));

    const auto support = createBundleSupportDirectory(named);
    ASSERT_TRUE(support);
    EXPECT_TRUE(S_ISDIR(modeOf(support->toLocalFile())));
    EXPECT_EQ(modeOf(support->toLocalFile()) & 0777, 0700u);
    EXPECT_EQ(createBundleSupportDirectory(named), support) << "an existing folder is no failure";
    const auto profiles = createBundleSupportDirectoryWithComponent(QStringLiteral("Profiles"), named);
    ASSERT_TRUE(profiles);
    EXPECT_EQ(profiles->toLocalFile(), support->toLocalFile() + QStringLiteral("/Profiles"));
    EXPECT_EQ(modeOf(profiles->toLocalFile()) & 0777, 0700u);
}

TEST(FileManagerHelpers, SupportFolderRefusesPlantedLinksAndForeignFolders)
{
    const platform::Bundle named = testBundle(QStringLiteral("org.example.planted"), QStringLiteral("Planted"));
    const fs::path support = platform::filePath(*bundleSupportDirectoryURL(named));
    vellora_testing::TemporaryFolder elsewhere;
    // Asking for the URL creates nothing, and the data folder itself may not exist yet, so the
    // parent is made before the link.
    fs::create_directories(support.parent_path());
    fs::create_directory_symlink(elsewhere.path(), support);
    EXPECT_FALSE(createBundleSupportDirectory(named));
    EXPECT_FALSE(createBundleSupportDirectoryWithComponent(QStringLiteral("Profiles"), named));
    EXPECT_FALSE(fs::exists(elsewhere.path() / "Profiles"));
    fs::remove(support);

    if (::geteuid() == 0) {
        fs::create_directory(support);
        ASSERT_EQ(::chown(support.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(createBundleSupportDirectory(named));
        fs::remove(support);
    }
    // Succeeds once the way is clear, which ties the refusals to what was in the way.
    EXPECT_TRUE(createBundleSupportDirectory(named));
}

TEST(FileManagerHelpers, HomePathEndsWithASeparator)
{
    EXPECT_TRUE(noSandboxHomePath().endsWith(u'/'));
    EXPECT_EQ(QDir(noSandboxHomePath()).canonicalPath(), QDir(noSandboxHomeURL().toLocalFile()).canonicalPath());
    EXPECT_FALSE(noSandboxHomePath().startsWith(QStringLiteral("/Users/")));
}

TEST(FileManagerHelpers, CreateDirectoryMakesParentsAndReportsFailures)
{
    vellora_testing::TemporaryFolder folder;
    const QUrl made = createDirectory(platform::fileURL(folder.path()), QStringLiteral("a/b/c"));
    EXPECT_TRUE(fs::is_directory(platform::filePath(made)));
    EXPECT_NO_THROW(createDirectory(made));
    folder.write("file");
    // "file" is a regular file, so no folder can be made below it; the failure surfaces as an
    // exception, not as an empty URL.
    EXPECT_THROW(createDirectory(platform::fileURL(folder.path() / "file" / "sub")), fs::filesystem_error);
}

TEST(FileManagerHelpers, OverwritingCopyReplacesFilesAndLinksButNeverFolders)
{
    vellora_testing::TemporaryFolder folder;
    const QUrl source = platform::fileURL(folder.write("source.txt", "new"));

    const QUrl fresh = platform::fileURL(folder.path() / "fresh.txt");
    overwritingCopy(source, fresh);
    EXPECT_EQ(contentsOf(platform::filePath(fresh)), "new");

    const QUrl existing = platform::fileURL(folder.write("out/existing.txt", "old"));
    overwritingCopy(source, existing);
    EXPECT_EQ(contentsOf(platform::filePath(existing)), "new");
    // One entry means the copy left no working file next to its target.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "out"), fs::directory_iterator()), 1) << "a copy was left behind";

    const QUrl untouched = platform::fileURL(folder.write("kept.txt", "kept"));
    // A copy that fails must leave the old target as it was, not emptied or removed.
    EXPECT_THROW(overwritingCopy(platform::fileURL(folder.path() / "missing.txt"), untouched), fs::filesystem_error);
    EXPECT_EQ(contentsOf(platform::filePath(untouched)), "kept");

    folder.write("busy/inside.txt", "inside");
    EXPECT_THROW(overwritingCopy(source, platform::fileURL(folder.path() / "busy")), fs::filesystem_error);
    EXPECT_EQ(contentsOf(folder.path() / "busy" / "inside.txt"), "inside");

    const auto target = folder.write("target.txt", "target");
    fs::create_symlink(target, folder.path() / "link.txt");
    // The link is replaced by a regular file; writing through it would have changed target.txt.
    overwritingCopy(source, platform::fileURL(folder.path() / "link.txt"));
    EXPECT_FALSE(fs::is_symlink(folder.path() / "link.txt"));
    EXPECT_EQ(contentsOf(folder.path() / "link.txt"), "new");
    EXPECT_EQ(contentsOf(target), "target") << "the link was followed";
}

TEST(FileManagerHelpers, OverwritingCopyWorksOntoAnotherFileSystem)
{
    struct stat shared {};
    struct stat temporary {};
    // A rename cannot cross file systems, so replacing a file there needs more than moving a
    // finished copy over from the temporary folder. Equal device numbers mean there is no second
    // file system to test with.
    if (::stat("/dev/shm", &shared) != 0 || ::stat(QFile::encodeName(platform::TemporaryDirectory::path()).constData(), &temporary) != 0
        || shared.st_dev == temporary.st_dev)
        GTEST_SKIP() << "no second file system beside the temporary folder";
    vellora_testing::TemporaryFolder folder;
    const QUrl source = platform::fileURL(folder.write("source.txt", "new"));
    // mkdtemp writes the final name into this array, so it must be modifiable.
    char pattern[] = "/dev/shm/vellora-copy-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path other(pattern);
    // The unnamed stream closes at the end of the statement, so the old text is written out before
    // the copy starts.
    std::ofstream(other / "existing.txt") << "old";
    overwritingCopy(source, platform::fileURL(other / "existing.txt"));
    EXPECT_EQ(contentsOf(other / "existing.txt"), "new");
    fs::remove_all(other);
}

TEST(FileManagerHelpers, ZipHoldsEveryItemUnderAFreeName)
{
    vellora_testing::TemporaryFolder folder;
    const QUrl first = platform::fileURL(folder.write("a/photo.jpg", "first"));
    const QUrl second = platform::fileURL(folder.write("b/photo.jpg", "second"));
    folder.write("frames/0.png", "frame");
    const QString other = platform::TemporaryDirectory::path() + QStringLiteral("/other.txt");
    std::ofstream(other.toStdString()) << "other";
    // Taken after other.txt is written, so the later comparison catches both leftovers and a
    // cleanup that removes too much.
    const QStringList before = temporaryItems();

    const auto archive = zipItems({first, second, platform::fileURL(folder.path() / "frames")});
    ASSERT_TRUE(archive);
    std::map<std::string, std::string> entries;
    // Cuts off the name of the top folder, which the test does not fix: "x/frames/0.png" becomes
    // "frames/0.png" and the folder's own "x/" becomes an empty name. The second photo.jpg is
    // expected as "photo (0).jpg".
    for (const auto& [name, contents] : entriesOf(*archive))
        entries.emplace(name.substr(name.find('/') + 1), contents); // below the archived folder
    EXPECT_EQ(entries, (std::map<std::string, std::string>{
                           {"", ""}, {"photo.jpg", "first"}, {"photo (0).jpg", "second"}, {"frames/", ""}, {"frames/0.png", "frame"}}));

    EXPECT_EQ(entriesOf(*zipItems({})).size(), 1u) << "an empty list gives the archive of an empty folder";
    EXPECT_EQ(temporaryItems(), before) << "working files were left behind, or other items removed";
    QFile::remove(other);
}

// An archive once came back as a success with the items it failed to copy
// simply missing.
TEST(FileManagerHelpers, ZipFailsWhenAnItemCannotBeCopied)
{
    vellora_testing::TemporaryFolder folder;
    const QUrl present = platform::fileURL(folder.write("present.jpg", "x"));
    const QStringList before = temporaryItems();
    // The first item exists, so the missing second one has to fail the whole archive; the listing
    // afterwards shows that a failure cleans up too.
    EXPECT_FALSE(zipItems({present, platform::fileURL(folder.path() / "missing.jpg")}));
    EXPECT_EQ(temporaryItems(), before);
}
