/*
 * Checks the filter that picks local files out of drag or clipboard data, the wrapper that turns a
 * folder tree into nested values, and the lookup of the library's own bundle. The filter is fed
 * hand-made QMimeData objects, so no real clipboard is involved. The wrapper works on real folders
 * in a temporary place, because it creates missing folders as well as reading existing ones.
 */
#include "Corvane/foundation/files/Corvane.h"
#include "Corvane/foundation/files/FileWrapper.h"
#include "Corvane/foundation/files/LocalizerDumbClass.h"
#include "Corvane/foundation/files/PasteboardHelpers.h"
#include "Platform/foundation/URLPath.h"
#include "testing/TemporaryFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <gtest/gtest.h>

#include <filesystem>

using corvane::FileWrapper;

TEST(PasteboardHelpers, FileURLsLeaveOutOtherURLs)
{
    const QUrl first = QUrl::fromLocalFile("/photos/a.jpg");
    const QUrl second = QUrl::fromLocalFile("/photos/b.jpg");
    QMimeData files;
    files.setUrls({first, second});
    EXPECT_EQ(corvane::fileURLs(&files), (QList<QUrl>{first, second}));

    // A valid URL of another scheme is merely skipped: of these three entries only a.jpg is
    // returned.
    QMimeData mixed;
    mixed.setUrls({QUrl("https://example.org/c.jpg"), first, QUrl("mailto:bob@example.org")});
    EXPECT_EQ(corvane::fileURLs(&mixed), QList<QUrl>{first});
    QMimeData web;
    web.setUrls({QUrl("https://example.org/c.jpg")});
    EXPECT_TRUE(corvane::fileURLs(&web).isEmpty());
    QMimeData broken;
    // The list is set as raw bytes to get a malformed second line into it. QMimeData still reports
    // two URLs, but the bad one empties the whole result, although a.jpg alone would have passed.
    broken.setData("text/uri-list", "file:///photos/a.jpg\r\nhttp://[broken\r\n");
    ASSERT_EQ(broken.urls().size(), 2);
    EXPECT_TRUE(corvane::fileURLs(&broken).isEmpty()) << "an entry that is no URL spoils the list";

    QMimeData text;
    text.setText("/photos/a.jpg");
    EXPECT_TRUE(corvane::fileURLs(&text).isEmpty());
    EXPECT_TRUE(corvane::fileURLs(nullptr).isEmpty());
    EXPECT_TRUE(corvane::clipboardFileURLs().isEmpty()) << "no clipboard without a GUI application";
}

TEST(FileWrapper, MakesMissingFoldersWrapsExistingOnesAndRefusesAPlainFile)
{
    const vellora_testing::TemporaryFolder folder;
    const QDir root(QString::fromStdString(folder.path().string()));

    // None of the three levels exists yet, so one call has to create them all and then report an
    // empty folder.
    const auto made = FileWrapper::directory(QUrl::fromLocalFile(root.filePath("new/nested/folder")));
    EXPECT_EQ(made.kind(), FileWrapper::Kind::directory);
    EXPECT_TRUE(made.fileWrappers().empty());
    EXPECT_TRUE(QFileInfo(root.filePath("new/nested/folder")).isDir());

    QFile note(root.filePath("new/note.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("hello");
    note.close();
    // The folder now holds nested, made by the first call, and note.txt. Children are keyed by
    // their file names, and subfolders are read in turn.
    const auto existing = FileWrapper::directory(QUrl::fromLocalFile(root.filePath("new")));
    ASSERT_EQ(existing.fileWrappers().size(), 2u);
    EXPECT_EQ(existing.fileWrappers().at("nested").kind(), FileWrapper::Kind::directory);
    EXPECT_EQ(existing.fileWrappers().at("nested").fileWrappers().count("folder"), 1u);
    EXPECT_EQ(existing.fileWrappers().at("note.txt").regularFileContents(), QByteArray("hello"));

    EXPECT_THROW(FileWrapper::directory(QUrl::fromLocalFile(root.filePath("new/note.txt"))), std::filesystem::filesystem_error);
    // The path runs through a plain file, so no folder can be created there, and the error must
    // reach the caller.
    EXPECT_THROW(FileWrapper::directory(QUrl::fromLocalFile(root.filePath("new/note.txt/below"))), std::filesystem::filesystem_error);
}

TEST(FileWrapper, AFolderWhoseNameIsNoUtf8IsReadByItsBytes)
{
    const vellora_testing::TemporaryFolder folder;
    // The first and third names hold bytes that are invalid as UTF-8; the second is valid but
    // begins with a byte order mark, which decoding as text may drop. The last literal is split
    // because the d would otherwise be read as another hex digit of the escape.
    for (const char* name : {"caf\xe9 shots", "\xef\xbb\xbfshots", "bad\xff" "dir"}) {
        SCOPED_TRACE(name);
        folder.write(std::string(name) + "/inner/note.txt", "hello");
        // Going through QString::fromStdString, as the test above does, would replace the invalid
        // bytes and so name a different folder.
        const auto wrapped = FileWrapper::directory(platform::fileURL(folder.path() / name));
        ASSERT_EQ(wrapped.kind(), FileWrapper::Kind::directory);
        ASSERT_EQ(wrapped.fileWrappers().count("inner"), 1u);
        const FileWrapper& inner = wrapped.fileWrappers().at("inner");
        ASSERT_EQ(inner.fileWrappers().count("note.txt"), 1u);
        EXPECT_EQ(inner.fileWrappers().at("note.txt").regularFileContents(), QByteArray("hello"));
    }
}

TEST(BundleAnchors, FindTheLibrarysOwnBundle)
{
    const auto bundle = corvane::Corvane::bundle();
    EXPECT_EQ(bundle.bundleIdentifier(), QString("com.orvalent.Corvane"));
    // Rules out an anchor that simply answers with the running program's bundle.
    EXPECT_NE(bundle.bundleIdentifier(), platform::Bundle::main().bundleIdentifier());
    EXPECT_EQ(corvane::LocalizerDumbClass::bundle().bundleIdentifier(), bundle.bundleIdentifier());
}
