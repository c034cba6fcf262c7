#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QUrl>

#include <functional>

namespace platform {

// Shows files selected in the desktop's file manager
// (org.freedesktop.FileManager1.ShowItems on the session bus). Nothing waits
// for the file manager: when none answers (no such service, an error, no
// reply in time), the folder holding the first file is opened instead, with
// the desktop's application for folders (inode/directory) when it has one.
// The caller hears whether anything showed the files. Only local files are
// shown; no shell command is ever run. Main thread only.
class FileViewer : public QObject {
    Q_OBJECT

public:
    // Opens a folder; false when nothing could.
    using FolderOpener = std::function<bool(const QUrl& folder)>;
    // Called once: true when a file manager or the folder's application took
    // the files, false when nothing could show them.
    using Completion = std::function<void(bool shown)>;

    static constexpr const char* serviceName = "org.freedesktop.FileManager1";
    static constexpr const char* objectPath = "/org/freedesktop/FileManager1";
    static constexpr const char* interfaceName = "org.freedesktop.FileManager1";
    // How long the file manager (started on demand by the bus) has to answer.
    static constexpr int replyTimeoutMs = 10000;

    // On the session bus, or on the open connection named `connectionName`;
    // `openFolder` opens a folder where no file manager answers (by default
    // the desktop's application for folders).
    explicit FileViewer(const QString& connectionName = {}, FolderOpener openFolder = {}, QObject* parent = nullptr);
    ~FileViewer() override;

    // The session-bus viewer, owned by the application object.
    static FileViewer& shared();

    // Shows `urls` selected; URLs that are not local files are left out.
    void activateFileViewerSelectingURLs(const QList<QUrl>& urls, Completion completion = {});

private:
    QString connectionName;
    FolderOpener openFolder;
};

} // namespace platform
