#include "Vellora/app/common/DialogStartFolder.h"

#include "Vellora/model/SettingsKeys.h"

#include "Corvane/foundation/files/FileManagerHelpers.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QFileDialog>

namespace vellora {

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
        SettingsKeys::standardDefaults().set(lastChosen, dialog.directoryUrl());
    });
}

} // namespace vellora
