/*
 * Turns a list of missing frame files into an alert. The number of frames picks the message, and
 * the number of distinct folders picks the explanation below it.
 */
#include "Vellora/app/MissingFramesAlert.h"

#include "Vellora/model/TextLocalizer.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QString>

namespace vellora {

platform::Alert MissingFramesAlert::alert(const QList<QUrl>& missing)
{
    // The folder of the first missing frame is named, the others counted:
    // one look-up per frame, however many folders there are.
    QString firstFolder;
    QSet<QString> folders;
    for (const QUrl& frame : missing) {
        const QString folder = QFileInfo(frame.toLocalFile()).path();
        // The set is empty only on the first pass, since each pass inserts a folder; later frames
        // leave firstFolder alone.
        if (folders.isEmpty())
            firstFolder = folder;
        folders.insert(folder);
    }
    const int count = static_cast<int>(missing.size());
    // Frames /a/1, /a/2 and /b/3 give a count of 3 and two folders, so otherFolders is 1 and the
    // two-folder text names /a. With one folder it is 0.
    const int otherFolders = static_cast<int>(folders.size()) - 1;
    platform::Alert alert;
    alert.messageText = TextLocalizer::localize(count == 1 ? "RestoredFrameMissingMessageText" : "RestoredFramesMissingMessageText", {count});
    if (otherFolders < 1) {
        alert.informativeText = TextLocalizer::localize("RestoredFramesMissingInFolderInformativeText", {firstFolder});
    } else {
        alert.informativeText = TextLocalizer::localize(otherFolders == 1 ? "RestoredFramesMissingInTwoFoldersInformativeText"
                                                                          : "RestoredFramesMissingInFoldersInformativeText",
                                                        {firstFolder, otherFolders});
    }
    alert.buttonTitles = {TextLocalizer::localize("RestoredFramesMissingOKButton")};
    return alert;
}

} // namespace vellora
