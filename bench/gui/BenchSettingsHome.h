#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

// Settings and state of the bench's own, in a temporary folder that goes with
// this object, so that a bench neither reads nor changes the user's.
class BenchSettingsHome {
public:
    BenchSettingsHome()
    {
        if (!folder.isValid())
            return;
        qputenv("XDG_CONFIG_HOME", QDir(folder.path()).filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_STATE_HOME", QDir(folder.path()).filePath(QStringLiteral("state")).toUtf8());
    }

    bool isValid() const { return folder.isValid(); }
    QString path() const { return folder.path(); }

private:
    QTemporaryDir folder;
};
