/*
 * Walks a small folder tree through searchFiles and FileIterator and checks which items come back.
 * The fixture builds the tree with a hidden file, a link back to the root and a locked folder, and
 * results are turned into sorted relative paths because directory order is not fixed. The search
 * lists folders as well as files, while the iterator gives files only and can be filtered and run
 * again. Both skip hidden items found below a root and must end despite the loop.
 */
#include "Corvane/foundation/files/FileIterator.h"
#include "Corvane/foundation/files/FileSearch.h"
#include "Corvane/foundation/files/FinderOrder.h"
#include "Corvane/foundation/files/URLHelpers.h"

#include "Corvane/tests/foundation/Nobody.h"
#include "Platform/foundation/URLPath.h"
#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <unistd.h>

using namespace corvane;
namespace fs = std::filesystem;

namespace {

// Accents, spaces and an en dash show whether names survive the conversions between
// std::filesystem and Qt.
const QString nonAsciiName = QStringLiteral("Été 2024 – vue.jpg");

// tree/
//   IMG_10.jpg  IMG_9.JPG  .hidden.jpg  notes.txt  "Été 2024 – vue.jpg"
//   sub/IMG_2.png
//   loop -> tree            (a link back to the root)
//   locked/secret.jpg       (locked is mode 000)
// link-to-tree -> tree
class FolderWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"IMG_10.jpg", "IMG_9.JPG", ".hidden.jpg", "notes.txt", "sub/IMG_2.png", "locked/secret.jpg"})
            folder.write((fs::path("tree") / name).string(), "x");
        folder.write((fs::path("tree") / nonAsciiName.toStdString()).string(), "x");
        fs::create_directory_symlink(tree(), tree() / "loop");
        fs::create_directory_symlink(tree(), folder.path() / "link-to-tree");
        // Locked last, because nobody but root could write secret.jpg into the folder afterwards.
        fs::permissions(tree() / "locked", fs::perms::none);
    }

    fs::path tree() const { return folder.path() / "tree"; }

    // Paths relative to the tree, sorted, so walks compare whatever the directory order.
    QStringList relativeNames(const QList<QUrl>& urls) const
    {
        QStringList names;
        const QString base = QString::fromStdString(tree().string()) + u'/';
        for (const QUrl& url : urls) {
            QString path = url.toLocalFile();
            // "tree/sub/IMG_2.png" becomes "sub/IMG_2.png". A path outside the tree stays whole,
            // so a stray result fails the comparison visibly.
            names.append(path.startsWith(base) ? path.mid(base.size()) : path);
        }
        names.sort();
        return names;
    }

    QStringList walk(FileIterator& iterator) const
    {
        QList<QUrl> found;
        // Runs until next() gives nothing, which also leaves the iterator ready for another walk.
        while (const auto url = iterator.next())
            found.append(*url);
        return relativeNames(found);
    }

    // GoogleTest makes a new fixture for each test, so items a test adds to the tree do not reach
    // the next.
    vellora_testing::TemporaryFolder folder;
};

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

} // namespace

TEST_F(FolderWalk, FlatSearchGivesTheDirectItemsFoldersIncludedHiddenOnesSkipped)
{
    EXPECT_EQ(relativeNames(searchFiles({platform::fileURL(tree())}, false)),
              sorted({"IMG_10.jpg", "IMG_9.JPG", "notes.txt", nonAsciiName, "sub", "loop", "locked"}));
}

TEST_F(FolderWalk, RecursiveSearchAddsDescendantsAndEndsDespiteTheLoop)
{
    const QStringList found = relativeNames(searchFiles({platform::fileURL(tree())}, true));
    EXPECT_TRUE(found.contains(QStringLiteral("sub/IMG_2.png")));
    EXPECT_FALSE(found.contains(QStringLiteral("loop/IMG_10.jpg"))) << "the link back to the root was followed";
    EXPECT_FALSE(found.contains(QStringLiteral(".hidden.jpg")));
}

// Root reads every folder, whatever its mode, so the walk runs as "nobody"
// there; the tree is opened to that user except for the locked folder.
TEST_F(FolderWalk, RecursiveSearchSkipsWhatItCannotRead)
{
    // The locked folder is listed although its contents cannot be, and the walk goes on instead of
    // failing.
    const QStringList expected
        = sorted({"IMG_10.jpg", "IMG_9.JPG", "notes.txt", nonAsciiName, "sub", "sub/IMG_2.png", "loop", "locked"});
    if (::geteuid() != 0) {
        EXPECT_EQ(relativeNames(searchFiles({platform::fileURL(tree())}, true)), expected);
        return;
    }
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                        | fs::perms::others_read | fs::perms::others_exec);
    // Giving up root cannot be undone, so it happens in the child process of an exit test. On a
    // mismatch the child prints the names it found, which then appear in the failure message.
    // std::_Exit runs no destructors, which leaves the fixture's folder to the parent.
    EXPECT_EXIT(
        {
            becomeNobodyOrExit();
            const QStringList found = relativeNames(searchFiles({platform::fileURL(tree())}, true));
            std::fputs(found == expected ? "walk as expected" : qPrintable(found.join(u',')), stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "walk as expected");
}

TEST_F(FolderWalk, MissingRootsGiveNothingAndLinkedRootsResolveToTheirTargets)
{
    EXPECT_TRUE(searchFiles({platform::fileURL(folder.path() / "missing")}, true).isEmpty());

    const QList<QUrl> throughLink = searchFiles({platform::fileURL(folder.path() / "link-to-tree")}, false);
    // Without this an empty result would pass the loop below unchecked.
    ASSERT_FALSE(throughLink.isEmpty());
    // Results lie under the real tree, not under the link's path. The canonical form is needed
    // because the temporary folder may itself be reached through a link.
    for (const QUrl& url : throughLink)
        EXPECT_TRUE(url.toLocalFile().startsWith(QString::fromStdString(fs::canonical(tree()).string()) + u'/')) << url.toLocalFile().toStdString();

    fs::create_symlink(tree() / "notes.txt", folder.path() / "link-to-notes");
    EXPECT_EQ(searchFiles({platform::fileURL(folder.path() / "link-to-notes")}, false), QList<QUrl>{platform::fileURL(fs::canonical(tree() / "notes.txt"))});
}

TEST_F(FolderWalk, ImagesFilteredByTypeComeInFinderOrder)
{
    QList<QUrl> images;
    for (const QUrl& url : searchFiles({platform::fileURL(tree())}, true))
        if (conforms(url, UTIType::image()))
            images.append(url);
    const auto ordered = finderSorted(images, [](const QUrl& url) { return lastPathTitle(url); });
    QStringList names;
    for (const QUrl& url : ordered)
        names.append(url.fileName());
    names.removeAll(QStringLiteral("secret.jpg")); // readable only when the tests run as root
    // Digit runs count as numbers, giving 2, 9, 10, and É sorts as E, ahead of I.
    EXPECT_EQ(names, (QStringList{nonAsciiName, "IMG_2.png", "IMG_9.JPG", "IMG_10.jpg"}));
}

TEST_F(FolderWalk, IteratorWithDefaultsGivesTheDirectFilesOnlyAndStartsAgainAfterTheEnd)
{
    FileIterator iterator({platform::fileURL(tree())});
    const QStringList files = sorted({"IMG_10.jpg", "IMG_9.JPG", "notes.txt", nonAsciiName});
    EXPECT_EQ(walk(iterator), files);
    // The walk above ended the iterator, so the same list again shows that next() starts over.
    EXPECT_EQ(walk(iterator), files);
}

TEST_F(FolderWalk, IteratorDescendsWhenAskedAndEndsDespiteTheLoop)
{
    FileIterator iterator({platform::fileURL(tree())});
    iterator.setSkipSubdirectoryDescendants(false);
    iterator.setAllowedTypes(QList<UTIType>{UTIType::image()});
    const QStringList found = walk(iterator);
    EXPECT_TRUE(found.contains(QStringLiteral("sub/IMG_2.png")));
    EXPECT_FALSE(found.contains(QStringLiteral("notes.txt")));
    EXPECT_FALSE(found.contains(QStringLiteral(".hidden.jpg")));
    EXPECT_FALSE(found.contains(QStringLiteral("loop/IMG_9.JPG")));
}

TEST_F(FolderWalk, IteratorFiltersByLowerCaseExtensionOrTypeEitherSufficing)
{
    struct Case {
        const char* name;
        std::optional<QSet<QString>> extensions;
        std::optional<QList<UTIType>> types;
        QStringList expected;
    };
    const QStringList all = {"IMG_10.jpg", "IMG_9.JPG", "notes.txt", nonAsciiName};
    // The file's extension is lowered before the lookup but the set is not, so "jpg" finds
    // IMG_9.JPG while "JPG" finds nothing, not even that file. With both filters set, passing one
    // is enough.
    const Case cases[] = {
        {"lower-case set matches any case", QSet<QString>{"jpg"}, std::nullopt, {"IMG_10.jpg", "IMG_9.JPG", nonAsciiName}},
        {"upper-case set matches nothing", QSet<QString>{"JPG"}, std::nullopt, {}},
        {"empty set is no filter", QSet<QString>{}, std::nullopt, all},
        {"empty type list is no filter", std::nullopt, QList<UTIType>{}, all},
        {"type filter", std::nullopt, QList<UTIType>{UTIType::text()}, {"notes.txt"}},
        {"either filter suffices", QSet<QString>{"txt"}, QList<UTIType>{UTIType::png()}, {"notes.txt"}},
        {"both filters pass their own files", QSet<QString>{"txt"}, QList<UTIType>{UTIType::jpeg()}, all},
    };
    for (const Case& test : cases) {
        FileIterator iterator({platform::fileURL(tree())});
        iterator.setAllowedFiles(test.extensions);
        iterator.setAllowedTypes(test.types);
        EXPECT_EQ(walk(iterator), sorted(test.expected)) << test.name;
    }
}

TEST_F(FolderWalk, IteratorRootsThatAreFilesBypassTheSkipOptionsButNotTheAliasTest)
{
    fs::create_symlink(tree() / "notes.txt", tree() / "link-to-notes.txt");
    // A root that is a file is given even when hidden, a missing root is passed over in silence,
    // and the link comes back as itself, not as its target as in searchFiles.
    FileIterator iterator({platform::fileURL(tree() / ".hidden.jpg"), platform::fileURL(folder.path() / "missing.jpg"), platform::fileURL(tree() / "link-to-notes.txt")});
    EXPECT_EQ(walk(iterator), (QStringList{".hidden.jpg", "link-to-notes.txt"}));
    // The option is changed after a finished walk and applies to the next one.
    iterator.setSkipAlias(true);
    EXPECT_EQ(walk(iterator), QStringList{".hidden.jpg"});

    FileIterator empty({});
    EXPECT_FALSE(empty.next());
    EXPECT_FALSE(empty.next());
}

TEST_F(FolderWalk, PackagesAreListedButNotEntered)
{
    folder.write("tree/sub/Viewer.app/inside.png", "x");
    // The folder counts as a package by its ".app" name, so even a recursive search stops at it.
    const QStringList found = relativeNames(searchFiles({platform::fileURL(tree() / "sub")}, true));
    EXPECT_EQ(found, sorted({"sub/IMG_2.png", "sub/Viewer.app"}));
}

TEST_F(FolderWalk, ListSubFilesOrSelf)
{
    // No Viewer.app exists in this test, so the name alone makes it a single item; a missing path
    // with an ordinary name gives an empty list instead.
    EXPECT_EQ(listSubFilesOrSelf(platform::fileURL(folder.path() / "Viewer.app"), true), QList<QUrl>{platform::fileURL(folder.path() / "Viewer.app")});
    const QUrl web(QStringLiteral("https://example.org/folder"));
    EXPECT_EQ(listSubFilesOrSelf(web, true), QList<QUrl>{web});
    EXPECT_EQ(relativeNames(listSubFilesOrSelf(platform::fileURL(tree() / "sub"), false)), QStringList{"sub/IMG_2.png"});
    EXPECT_TRUE(listSubFilesOrSelf(platform::fileURL(folder.path() / "missing"), true).isEmpty());
}
