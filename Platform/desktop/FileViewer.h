#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QUrl>

#include <functional>

namespace platform {

// Shows files selected in the desktop's file manager
// (org.freedesktop.FileManager1.ShowItems on the session bus). Nothing waits
// for the file manager: when none answers (no such service, an error, no
// reply in time), the folder holding the first file is opened instead.
// Only local files are shown; no command is ever run. Main thread only.
class FileViewer : public QObject {
    Q_OBJECT

public:
    using FolderOpener = std::function<void(const QUrl& folder)>;

    static constexpr const char* serviceName = "org.freedesktop.FileManager1";
    static constexpr const char* objectPath = "/org/freedesktop/FileManager1";
    static constexpr const char* interfaceName = "org.freedesktop.FileManager1";
    // How long the file manager (started on demand by the bus) has to answer.
    static constexpr int replyTimeoutMs = 10000;

    // On the session bus, or on the open connection named `connectionName`;
    // `openFolder` opens a folder where no file manager answers
    // (QDesktopServices::openUrl by default).
    explicit FileViewer(const QString& connectionName = {}, FolderOpener openFolder = {}, QObject* parent = nullptr);
    ~FileViewer() override;

    // The session-bus viewer, owned by the application object.
    static FileViewer& shared();

    // Shows `urls` selected; URLs that are not local files are left out.
    void activateFileViewerSelectingURLs(const QList<QUrl>& urls);

private:
    QString connectionName;
    FolderOpener openFolder;
};

} // namespace platform
