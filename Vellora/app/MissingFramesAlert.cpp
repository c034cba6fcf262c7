#include "Vellora/app/MissingFramesAlert.h"

#include "Vellora/model/TextLocalizer.h"

#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

namespace vellora {

platform::Alert MissingFramesAlert::alert(const QList<QUrl>& missing)
{
    // The folders in the order of their first missing frame.
    QStringList folders;
    for (const QUrl& frame : missing) {
        const QString folder = QFileInfo(frame.toLocalFile()).path();
        if (!folders.contains(folder))
            folders.append(folder);
    }
    const int count = static_cast<int>(missing.size());
    const int otherFolders = static_cast<int>(folders.size()) - 1;
    platform::Alert alert;
    alert.messageText = TextLocalizer::localize(count == 1 ? "RestoredFrameMissingMessageText" : "RestoredFramesMissingMessageText", {count});
    if (otherFolders < 1) {
        alert.informativeText = TextLocalizer::localize("RestoredFramesMissingInFolderInformativeText", {folders.value(0)});
    } else {
        alert.informativeText = TextLocalizer::localize(otherFolders == 1 ? "RestoredFramesMissingInTwoFoldersInformativeText"
                                                                          : "RestoredFramesMissingInFoldersInformativeText",
                                                        {folders.first(), otherFolders});
    }
    alert.buttonTitles = {TextLocalizer::localize("RestoredFramesMissingOKButton")};
    return alert;
}

} // namespace vellora
