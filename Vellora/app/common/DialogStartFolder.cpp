#include "Vellora/app/common/DialogStartFolder.h"

#include "Vellora/model/SettingsKeys.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QFileDialog>

namespace vellora {

namespace {

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QUrl DialogStartFolder::startFolder(const std::optional<QUrl>& lastChosen)
{
    // A kept value is outside input: only a local folder that is still there counts.
    if (lastChosen && lastChosen->isLocalFile() && isFolder(lastChosen->toLocalFile()))
        return *lastChosen;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QUrl::fromLocalFile(isFolder(pictures) ? pictures : QDir::homePath());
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
