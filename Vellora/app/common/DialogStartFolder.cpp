#include "Vellora/app/common/DialogStartFolder.h"

#include "Vellora/model/SettingsKeys.h"

#include "Corvane/foundation/files/FileManagerHelpers.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QFileDialog>

namespace vellora {

namespace {

// The folder that holds the first thing chosen in `dialog`; the folder it
// shows when nothing was chosen.
QUrl placeOfChoice(const QFileDialog& dialog)
{
    // A path typed into the name field is chosen without the dialog going
    // there; the folder it shows is only where the user started.
    const QList<QUrl> chosen = dialog.selectedUrls();
    if (chosen.isEmpty())
        return dialog.directoryUrl();
    return chosen.constFirst().adjusted(QUrl::StripTrailingSlash | QUrl::RemoveFilename).adjusted(QUrl::StripTrailingSlash);
}

} // namespace

QUrl DialogStartFolder::startFolder(const std::optional<QUrl>& lastChosen)
{
    // A kept value is outside input: only a local folder that is still there counts.
    if (lastChosen && corvane::contentExists(*lastChosen).isDir)
        return *lastChosen;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && corvane::contentExists(QUrl::fromLocalFile(pictures)).isDir)
        return QUrl::fromLocalFile(pictures);
    return QUrl::fromLocalFile(QDir::homePath());
}

void DialogStartFolder::follow(QFileDialog& dialog, const corvane::OptionalUserDefaultsKey<corvane::URLUDC>& lastChosen)
{
    dialog.setDirectoryUrl(startFolder(SettingsKeys::standardDefaults()[lastChosen]));
    // Settings keys live as long as the process.
    QObject::connect(&dialog, &QDialog::accepted, &dialog, [&dialog, &lastChosen] {
        SettingsKeys::standardDefaults().set(lastChosen, placeOfChoice(dialog));
    });
}

} // namespace vellora
